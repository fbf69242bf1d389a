// The records of the drawing's named tables and of its layouts, gathered in
// one include for the drawing and its readers and writers. Each record lives
// in its own header; the dimension style and the table styles have theirs.
#pragma once

#include "quorvane/doc/block.hpp"
#include "quorvane/doc/cellstyle.hpp"
#include "quorvane/doc/layer.hpp"
#include "quorvane/doc/layer_state.hpp"
#include "quorvane/doc/layout.hpp"
#include "quorvane/doc/linetype.hpp"
#include "quorvane/doc/mleader_style.hpp"
#include "quorvane/doc/page_setup.hpp"
#include "quorvane/doc/text_style.hpp"
#include "quorvane/doc/view_records.hpp"
