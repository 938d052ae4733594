// Appending and writing files with POSIX calls, so each record reaches the file in one write.
#include "engine/services/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/log.h"

namespace eng::services {
namespace {

// Repeats write() until every byte is out, since one call may take only a part: if 60 of 100 bytes
// go, the next call starts at byte 60 with 40 left. On failure errno still holds the cause for the
// caller, and the bytes already written stay.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool MakeParent(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) Log("cannot create ", path.parent_path().string(), ": ", ec.message());
  return !ec;
}

std::string Stamp(const char* format, bool utc, const char* msFormat) {
  using namespace std::chrono;
  // Read once, so the seconds and the milliseconds come from the same instant.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  if (utc)
    gmtime_r(&t, &tm);
  else
    localtime_r(&t, &tm);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  // Written from n, over strftime's terminator: "2024-05-01T09:30:00" is 19 characters, so ".123Z"
  // starts at index 19.
  std::snprintf(buf + n, sizeof buf - n, msFormat, ms);
  return buf;
}

}  // namespace

bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string* why) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    *why = "cannot create " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  // O_APPEND puts each write() at the current end of the file, even when another process has
  // appended meanwhile.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, text.data(), text.size());
  if (!ok) *why = "cannot write " + path.string() + ": " + std::strerror(errno);
  // close() can report a late write error. It runs even after a failed write, so the descriptor is
  // released, and the first error's text is kept.
  if (::close(fd) != 0 && ok) {
    *why = "cannot write " + path.string() + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view text) {
  std::string why;
  if (AppendToFile(path, text, &why)) return true;
  Log(why);
  return false;
}

RecordFile::RecordFile(std::filesystem::path path, std::size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

bool RecordFile::Append(std::string_view records) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  // A batch that just fits stays: with maxBytes 1000 and 900 in the file, 100 more bytes are
  // appended but 101 rotate first. An empty or missing file is not rotated, so an oversized batch
  // is still written.
  if (!ec && size > 0 && size + records.size() > maxBytes_) {
    std::filesystem::path old = path_;
    old += ".1";
    std::filesystem::rename(path_, old, ec);  // a failure only means the file grows on
  }
  std::string why;
  const bool ok = AppendToFile(path_, records, &why);
  if (!ok && !failing_)
    Log("cannot write ", path_.string(), " (", why, "); the next failures are not reported");
  if (ok && failing_) Log("writing ", path_.string(), " works again");
  failing_ = !ok;
  return ok;
}

bool WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (!MakeParent(path)) return false;
  std::filesystem::path tmp = path;
  // The temporary file sits in the same directory because a hard link cannot cross file systems.
  tmp += ".part";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log("cannot open ", tmp.string(), ": ", std::strerror(errno));
    return false;
  }
  // fsync() comes before link(), so the final name appears only once the data has been flushed.
  bool ok =
      WriteAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // link() refuses an existing target, where rename() would replace it.
  if (ok && ::link(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) Log("cannot write ", path.string(), ": ", std::strerror(errno));
  ::unlink(tmp.c_str());
  return ok;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Plain char may be signed; without the cast the UTF-8 bytes from 0x80 up would be negative,
    // pass the < 0x20 test and be escaped.
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UtcTimestamp() { return Stamp("%Y-%m-%dT%H:%M:%S", true, ".%03dZ"); }
std::string FileTimestamp() { return Stamp("%Y%m%d-%H%M%S", false, "-%03d"); }

}  // namespace eng::services
