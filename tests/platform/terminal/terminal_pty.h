#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/machine/host_fd.h"

namespace quillmark {

// A real pseudo-terminal for the terminal tests: the code under test works on the slave
// side; the test reads what it wrote from the master side and types into it.
struct Pty {
  HostFd master{::posix_openpt(O_RDWR | O_NOCTTY)};
  HostFd slave;
  std::string slaveName;

  Pty() {
    EXPECT_TRUE(static_cast<bool>(master));
    EXPECT_EQ(::grantpt(master.get()), 0);
    EXPECT_EQ(::unlockpt(master.get()), 0);
    slaveName = ::ptsname(master.get());
    slave = HostFd(::open(slaveName.c_str(), O_RDWR | O_NOCTTY));
    EXPECT_TRUE(static_cast<bool>(slave));
    ::fcntl(master.get(), F_SETFL, O_NONBLOCK);
    termios modes = Modes();
    modes.c_oflag &= ~OPOST;  // the bytes read are the bytes written
    ::tcsetattr(slave.get(), TCSANOW, &modes);
  }

  // What has been written to the terminal so far, waiting up to `seconds` for the first byte.
  std::string Output(double seconds = 0) const {
    std::string out;
    pollfd readable{master.get(), POLLIN, 0};
    if (seconds > 0) ::poll(&readable, 1, static_cast<int>(seconds * 1000));
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(master.get(), buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }

  void Type(const std::string& bytes) const {
    EXPECT_EQ(::write(master.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }

  termios Modes() const {
    termios modes{};
    EXPECT_EQ(::tcgetattr(slave.get(), &modes), 0);
    return modes;
  }
};

}  // namespace quillmark
