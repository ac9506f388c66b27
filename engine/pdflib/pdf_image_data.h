// Passing over the data of an image a device does not draw.
//
// The interpreter resumes a content stream where a device left an inline
// image's data (it then looks for "EI"), so a device that skips an image must
// still read exactly what the library's own device would have read, or the
// two passes over a page would parse different operators. Image objects of
// their own (XObjects) are separate streams and need nothing.
//
// Both functions reset the stream, read and discard, stop at the end of the
// data whatever the image declares (a declared 100,000 x 100,000 image ends
// as soon as its few real bytes do), and close it. Sizes are in pixels.
#pragma once

class Stream;

// What the raster device reads: `height` rows of `width` x `components`
// samples of `bits` bits, each row padded to a whole byte; nothing when one
// row would not fit the library's row buffer.
void pdf_skip_image_rows(Stream &str, int width, int height, int components, int bits);

// What the library's plain output device reads for an inline image it does
// not draw: height x ((width x components x bits + 7) / 8) bytes, worked out
// in 32-bit signed arithmetic that wraps as the library's does.
void pdf_skip_image_bytes(Stream &str, int width, int height, int components, int bits);
