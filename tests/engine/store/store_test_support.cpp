#include "tests/engine/store/store_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/files.h"

namespace store_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::path(testing::TempDir()) / "pawsprint-store-XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern);
  }
  path_ = std::move(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(std::string_view name) const {
  return (std::filesystem::path(path_) / name).string();
}

LogCapture::LogCapture()
    : previous_(engine::setLogSink(
          [this](engine::LogLevel, std::string_view tag, std::string_view message) {
            lines_.push_back(std::string(tag) + ": " + std::string(message));
          })) {}

LogCapture::~LogCapture() {
  engine::setLogSink(std::move(previous_));
}

std::string contentOf(const std::string& path) {
  return engine::readFile(path).value_or("<missing>");
}

void writeContent(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace store_test
