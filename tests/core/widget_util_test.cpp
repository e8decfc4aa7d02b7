#include "core/widget_util.h"

#include <gtest/gtest.h>

#include "engine/core/diagnostics.h"
#include "engine/ui/layout_loader.h"

namespace {

using pawsprint::WidgetUtil;

// Two widgets named "target": one three levels down in the first child's subtree, one as a later
// sibling nearer the root. Depth-first order finds the deep one first.
constexpr const char* kLayout = R"({
  "format": "pawsprint-layout", "version": 1,
  "root": { "type": "panel", "name": "root", "children": [
    { "type": "panel", "name": "first", "children": [
      { "type": "panel", "name": "second", "tag": 1, "children": [
        { "type": "panel", "name": "target", "tag": 3 } ] } ] },
    { "type": "panel", "name": "target", "tag": 2 } ] } })";

TEST(WidgetUtil, SearchesDepthFirstInChildOrderAndReportsAMiss) {
  engine::Diagnostics::instance().reset();
  const auto root = engine::loadLayoutFromText(kLayout, "fixture");
  const engine::Widget* found = WidgetUtil::getChildByNameRecursion(root.get(), "target");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getTag(), 3);
  EXPECT_EQ(WidgetUtil::getChildByNameRecursion(root.get(), "second")->getTag(), 1);
  EXPECT_EQ(WidgetUtil::getChildByNameRecursion(root.get(), "root"), nullptr);  // not itself
  EXPECT_EQ(WidgetUtil::getChildByNameRecursion(root.get(), "nobody"), nullptr);
  EXPECT_EQ(engine::Diagnostics::instance().missingWidgets().count("nobody"), 1u);
  engine::Diagnostics::instance().reset();
}

}  // namespace
