// The state dump and its hash: rounding keeps the last bits of a float out of the text, the tree
// is written in drawing order with what each kind of node shows, and the hash is FNV-1a.
#include <gtest/gtest.h>

#include "engine/scene/sprite.h"
#include "engine/ui/check_box.h"
#include "golden/state_dump.h"

namespace {

// Checks the dump's number format, its tree layout and its hash against fixed expected values,
// since a change in any of them alters what a dump or its digest says for the same tree. The hash
// is tested alone on known strings, and the text is searched for short fragments, so fields a test
// does not name can change without failing it.
struct KnownHash {
  const char* bytes;
  std::uint64_t hash;
};

TEST(GoldenHash, IsSixtyFourBitFnv1a) {
  for (const KnownHash& known :
       {KnownHash{"", 0xcbf29ce484222325ull}, KnownHash{"a", 0xaf63dc4c8601ec8cull},
        KnownHash{"foobar", 0x85944171f73967e8ull}}) {
    EXPECT_EQ(golden::fnv1a(known.bytes), known.hash) << known.bytes;
  }
  // The digest has a fixed width of sixteen digits, so small values keep their leading zeros.
  EXPECT_EQ(golden::hexDigest(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
  EXPECT_EQ(golden::hexDigest(1), "0000000000000001");
}

struct RoundedPosition {
  engine::Vec2 at;
  const char* text;
};

TEST(GoldenDump, RoundsPositionsToATenth) {
  // Halves go away from zero, so -12.25 gives -12.3; -0.04 becomes a plain 0 without a sign, and
  // 1023.96 becomes 1024 without a decimal. The space ending each text stops "0" from matching
  // "0.5".
  for (const RoundedPosition& c : {RoundedPosition{{12.34f, -0.04f}, "at=12.3,0 "},
                                   RoundedPosition{{-0.06f, 1023.96f}, "at=-0.1,1024 "},
                                   RoundedPosition{{-12.25f, 0.5f}, "at=-12.3,0.5 "},
                                   RoundedPosition{{100.0001f, -100.0001f}, "at=100,-100 "}}) {
    auto node = engine::Node::create();
    node->setPosition(c.at);
    EXPECT_NE(golden::dumpTree(*node).find(c.text), std::string::npos)
        << golden::dumpTree(*node) << " lacks " << c.text;
  }
}

TEST(GoldenDump, WritesChildrenIndentedWithWhatTheyShow) {
  auto root = engine::Node::create();
  root->setName("root");
  auto hidden = engine::Node::create();
  hidden->setVisible(false);
  hidden->setOpacity(128);
  auto box = engine::CheckBox::create("", "");
  box->setSelected(true);
  hidden->addChild(std::move(box), 3, "cboxShake");
  root->addChild(std::move(hidden), 1, "layer");

  const std::string dump = golden::dumpTree(*root);
  // Searching backwards from position 0 can match only at the very start, so the root must come
  // first and unindented.
  EXPECT_EQ(dump.rfind("Node 'root' tag=", 0), 0u) << dump;
  EXPECT_NE(dump.find("\n  Node 'layer' "), std::string::npos) << dump;
  EXPECT_NE(dump.find(" hidden opacity=128 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n    CheckBox on 'cboxShake' "), std::string::npos) << dump;
  EXPECT_NE(dump.find(" z=3 "), std::string::npos) << dump;
}

}  // namespace
