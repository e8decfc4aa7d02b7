// A client connection that writes exactly the bytes it is given, for requests no well-behaved
// client library would send (bad framing, dribbling, pipelining), and reads what comes back.
#pragma once

#include <chrono>
#include <string>

namespace ranking_test {

class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return socket_ >= 0; }
  /// Writes all of `bytes`; false when the service closed the connection.
  bool send(const std::string& bytes);
  /// Reads until `patience` passed without a byte, or the service closed the connection (then
  /// closed() is true).
  std::string receive(std::chrono::milliseconds patience);
  /// Reads until the text holds `count` whole answers (by their Content-Length), the
  /// connection closes or `patience` passes with nothing new.
  std::string receiveAnswers(int count, std::chrono::milliseconds patience);
  bool closed() const { return closed_; }

 private:
  int socket_ = -1;
  bool closed_ = false;
};

/// The status codes of the answers in `text`, in order.
std::vector<int> statuses(const std::string& text);

}  // namespace ranking_test
