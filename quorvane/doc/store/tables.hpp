// The records of the drawing's named tables and of its layouts, gathered in
// one include for the drawing and its readers and writers. Each record lives
// in its own header; the dimension style and the table styles have theirs.
#pragma once

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/styles/cellstyle.hpp"
#include "quorvane/doc/styles/layer.hpp"
#include "quorvane/doc/styles/layer_state.hpp"
#include "quorvane/doc/plot/layout.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/doc/styles/mleader_style.hpp"
#include "quorvane/doc/plot/page_setup.hpp"
#include "quorvane/doc/styles/text_style.hpp"
#include "quorvane/doc/store/view_records.hpp"
