// The line builder of TextBlock written the straightforward way: every
// duplicate search walks every later word of its bucket range and every
// line search walks whole buckets. Quadratic on crowded pages; kept as the
// oracle that the indexed TextBlock::coalesce must match exactly, and as the
// "before" of the text benchmark. Test and benchmark code only.
#pragma once

namespace textlayer {
class TextBlock;
}

namespace texttest {

// Does what TextBlock::coalesce does, on the same block fields.
void referenceBlockCoalesce(textlayer::TextBlock &blk);

}  // namespace texttest
