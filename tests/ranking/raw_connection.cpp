/*
 * Exchanges raw bytes with a service on the loopback address and cuts the returned stream into
 * HTTP answers. send() passes its bytes on unaltered; receiveAnswers() gathers what comes back,
 * and receive() is the same loop with a count too high to reach. No text is kept between calls, so
 * a partial answer returned by one call is not joined to the next.
 */
#include "tests/ranking/raw_connection.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace ranking_test {

RawConnection::RawConnection(int port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket_);
    socket_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (socket_ >= 0) {
    ::close(socket_);
  }
}

bool RawConnection::send(const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the test process.
    const ssize_t wrote = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) {
      return false;
    }
    sent += static_cast<std::size_t>(wrote);
  }
  return true;
}

std::string RawConnection::receive(std::chrono::milliseconds patience) {
  return receiveAnswers(1 << 30, patience);
}

std::string RawConnection::receiveAnswers(int count, std::chrono::milliseconds patience) {
  std::string text;
  for (;;) {
    // Whole answers so far: a head and as many body bytes as it announces.
    int whole = 0;
    for (std::size_t at = 0;;) {
      const auto head = text.find("\r\n\r\n", at);
      if (head == std::string::npos) {
        break;
      }
      std::size_t length = 0;
      // The search may run into a later answer's head, so a match counts only before this head's
      // end. Without one the body is taken as empty.
      const auto field = text.find("Content-Length: ", at);
      if (field != std::string::npos && field < head) {
        length = std::strtoull(text.c_str() + field + 16, nullptr, 10);
      }
      // With the blank line found at 100 and a length of 20, the answer is whole at 124 bytes.
      if (text.size() < head + 4 + length) {
        break;
      }
      ++whole;
      at = head + 4 + length;
    }
    if (whole >= count) {
      return text;
    }
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(patience.count())) != 1) {
      return text;
    }
    char buffer[65536];
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      closed_ = true;
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

std::vector<int> statuses(const std::string& text) {
  std::vector<int> result;
  for (std::size_t at = text.find("HTTP/1.1 "); at != std::string::npos;
       at = text.find("HTTP/1.1 ", at + 1)) {
    result.push_back(std::atoi(text.c_str() + at + 9));
  }
  return result;
}

}  // namespace ranking_test
