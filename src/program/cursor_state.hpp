#pragma once
// The graph screen's command state: the previous command, the cursors and the block marks.
namespace tv {

struct CursorState {};

}  // namespace tv
