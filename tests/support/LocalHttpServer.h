/*
 * Each connection passes from the acceptor thread to a worker thread of its own, which reads the
 * request head, logs the target, picks the route, sends one reply and closes. The route table is
 * filled before the acceptor starts and only read afterwards, so it needs no lock, while the
 * request log is shared with the test's thread and goes through the mutex. The waiting loops poll
 * a stop flag that the destructor sets before it joins the threads. A separate helper builds PNG
 * bytes that can serve as a route's body.
 */
#pragma once
// A small HTTP server on the loopback interface for web tests: answers GET requests from a table
// of paths (the query is ignored), each with a status, a body and an optional delay, on its own
// thread, until it is destroyed. Nothing listens beyond 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        int delayMs = 0;  // before the answer; a delay past the client's timeout is a slow server
        // Further header lines, each ending in CR LF; "{PORT}" stands for the server's own port.
        std::string headers = {};
    };

    explicit LocalHttpServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ =
            fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0;
        // The socket was bound with port 0, so the system chose a free port; reading the address
        // back yields the number Url() needs.
        socklen_t len = sizeof a;
        ok_ = ok_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        port_ = ntohs(a.sin_port);
        if (ok_) acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() {
        // The order matters: the acceptor is joined first because it may still append to workers_,
        // and the socket closes only once nothing polls it.
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        for (auto& t : workers_) t.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool ok() const { return ok_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request targets received so far, query included.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout lets the loop notice stop_ instead of blocking in accept.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) workers_.emplace_back([this, c] { Serve(c); });
        }
    }
    void Serve(int c) {
        std::string request;
        char buf[1024];
        // Reading ends at the blank line after the headers, so a request body is not waited for.
        while (!stop_ && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        // "GET /path?query HTTP/1.1"
        const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving the six characters
        // "/a?x=1". A malformed request yields an empty target, which is still logged.
        const std::string target = sp1 == std::string::npos || sp2 == std::string::npos
                                       ? std::string()
                                       : request.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            // Logged before the delay, so a test can see a request whose answer is still pending.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(target);
        }
        auto it = routes_.find(target.substr(0, target.find('?')));
        Route route = it == routes_.end() ? Route{404, "not found", 0} : it->second;
        // Sleeps in 10 ms slices to stay responsive to stop_; a delay of 25 takes three slices.
        for (int waited = 0; waited < route.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string headers = route.headers;
        for (size_t at; (at = headers.find("{PORT}")) != std::string::npos;)
            headers.replace(at, 6, std::to_string(port_));
        const std::string reply = "HTTP/1.1 " + std::to_string(route.status) +
                                  " X\r\nContent-Length: " + std::to_string(route.body.size()) + "\r\n" +
                                  headers + "Connection: close\r\n\r\n" + route.body;
        size_t sent = 0;
        while (!stop_ && sent < reply.size()) {
            // A client that timed out may have closed its end; MSG_NOSIGNAL turns that into an
            // error return instead of a SIGPIPE that would end the test process.
            ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }

    std::map<std::string, Route> routes_;
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;  // touched only by the acceptor until it is joined
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A solid-colour PNG of w x h pixels (stored, uncompressed deflate blocks), for picture fixtures.
inline std::string SolidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    auto crc = [](const std::string& s) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char ch : s) {
            c ^= ch;
            // The mask is all ones when the low bit is set and zero otherwise, so the polynomial
            // is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        // The length counts the data alone, but the checksum covers the type as well.
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < w; ++x) raw += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, s2 = 0;
    // Adler-32 over the uncompressed bytes, as the zlib trailer requires.
    for (unsigned char ch : raw) a = (a + ch) % 65521, s2 = (s2 + a) % 65521;
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The off
    // == 0 case still emits one final block when there is no data.
    for (size_t off = 0; off < raw.size() || off == 0; off += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - off);
        const bool last = off + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, then its complement: 14 becomes 0E 00 F1 FF.
        z += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
              static_cast<char>((~n >> 8) & 0xFF)};
        z += raw.substr(off, n);
        if (last) break;
    }
    z += be32((s2 << 16) | a);
    // The explicit length 5 keeps the zero bytes, at which a plain literal would be cut off.
    std::string ihdr = be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) +
                       std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}
