// The window's choice of renderer from the name of the OpenGL behind SDL, and the frame
// statistics printed at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/frame_stats.h"
#include "desktop/window_output.h"

namespace {

struct OpenGlCase {
  const char* name;
  bool software;
};

TEST(RendererChoice, SoftwareWhereTheOpenGlDrawsOnTheCpu) {
  const OpenGlCase cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
      {"", true},  // no OpenGL at all
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
  };
  for (const OpenGlCase& c : cases) {
    std::string reason;
    EXPECT_EQ(desktop::prefersSoftware(c.name, reason), c.software) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
}

TEST(FrameStats, SummarisesTimesWithNearestRankPercentiles) {
  // 1 to 100 ms: the median is the 50th, p90 the 90th, p99 the 99th; 84 lie over 16.7 ms.
  std::vector<double> times;
  for (int ms = 100; ms >= 1; --ms) times.push_back(ms);
  const desktop::TimeSummary summary = desktop::summarise(times);
  EXPECT_EQ(summary.count, 100u);
  EXPECT_DOUBLE_EQ(summary.median, 50);
  EXPECT_DOUBLE_EQ(summary.p90, 90);
  EXPECT_DOUBLE_EQ(summary.p99, 99);
  EXPECT_DOUBLE_EQ(summary.max, 100);
  EXPECT_EQ(summary.over60Hz, 84u);

  const desktop::TimeSummary steady = desktop::summarise({16.6, 16.7, 16.66, 30});
  EXPECT_EQ(steady.over60Hz, 1u);
  EXPECT_DOUBLE_EQ(steady.median, 16.66);
  EXPECT_EQ(desktop::summarise({}).count, 0u);
}

TEST(FrameStats, ReportsEachSummaryAndThePeakMemory) {
  desktop::FrameStats stats;
  stats.add(16.7, 9, 5);
  stats.add(33.4, 20, 12);
  const std::vector<std::string> lines = stats.report();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("interval 2 frames, median 16.70 ms"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("1 over 16.7 ms"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("max 12.00"), std::string::npos) << lines[2];
  EXPECT_GT(desktop::peakResidentBytes(), 0u);
}

}  // namespace
