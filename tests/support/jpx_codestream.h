// JPEG 2000 pictures for tests, made without an encoder: a codestream of one
// tile whose packets are all empty, which a decoder reads as a flat grey
// picture. Decoding it still costs what the picture's size costs (the
// wavelet transform of every sample), so a large one shows what decoding an
// image costs a pass.
#pragma once

#include <string>

namespace testsupport {

// A raw codestream (as /JPXDecode takes it) of `width` x `height` pixels, 8
// bits a component, 1 or 3 components, reversible 5/3 wavelet over five
// levels, one quality layer.
std::string jpx_codestream(int width, int height, int components);

}  // namespace testsupport
