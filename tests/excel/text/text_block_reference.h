// The line builder of TextBlock and the filing of TextPool written the
// straightforward way: every duplicate search walks every later word of its
// bucket range, every line search walks whole buckets, and filing a word
// walks its bucket. Quadratic on crowded pages; kept as the
// oracle that the indexed TextBlock::coalesce must match exactly, and as the
// "before" of the text benchmark. Test and benchmark code only.
#pragma once

namespace textlayer {
class TextBlock;
class TextPool;
class TextWord;
}

namespace texttest {

// Does what TextBlock::coalesce does, on the same block fields.
void referenceBlockCoalesce(textlayer::TextBlock &blk);

// Files a word by walking its bucket from the head (or from the cursor),
// through the pool's public fields only; the pool takes ownership.
void referencePoolAddWord(textlayer::TextPool &p, textlayer::TextWord *word);

}  // namespace texttest
