#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/Object.h"
#include "platform/Web.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Pumps until the fetch is done, with a bounded number of rounds so a hang fails the test
// instead of the run.
bool PumpUntilDone(Web& web, const std::shared_ptr<WebResult>& r) {
    for (int i = 0; i < 2000 && !r->done; ++i) {
        web.Pump();
        if (!r->done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return r->done;
}

// A loopback socket that either never answers or answers one request with a canned reply.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply = {}) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ok_ =
            fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 4) == 0;
        socklen_t len = sizeof a;
        ok_ = ok_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        port_ = ntohs(a.sin_port);
        if (ok_ && !reply_.empty()) thread_ = std::thread([this] { ServeOnce(); });
    }
    ~LoopbackServer() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void ServeOnce() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 5000) <= 0) break;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        size_t sent = 0;
        while (sent < reply_.size()) {
            ssize_t n = ::send(c, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }

    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
    std::thread thread_;
};

std::string HttpReply(const std::string& statusLine, const std::string& body) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class WebFetch : public ::testing::Test {
protected:
    std::string FileUrl(const std::string& name) const { return "file://" + dir / name; }
    // A 3x2 picture with a distinct colour in each pixel, some of them translucent.
    std::string SavePicture(const std::string& name) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(s, nullptr);
        for (int y = 0; y < 2; ++y) {
            auto* row = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < 3; ++x) {
                const unsigned char* px = &kPixels[(y * 3 + x) * 4];
                std::copy(px, px + 4, row + x * 4);
            }
        }
        EXPECT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return FileUrl(name);
    }
    static constexpr unsigned char kPixels[24] = {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 128,
                                                  10,  20, 30, 40,  50, 60,  70, 0,   200, 201, 202, 203};
    TempDir dir;
    Web web;
};

}  // namespace

TEST_F(WebFetch, FileTextArrivesOnlyThroughPump) {
    WriteFile(dir / "note", "first line\nsecond line\n");
    auto r = web.Fetch(FileUrl("note"));
    EXPECT_FALSE(r->done);  // Fetch itself never transfers
    EXPECT_EQ(web.Active(), 1u);
    ASSERT_TRUE(PumpUntilDone(web, r));
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->error, "");
    EXPECT_EQ(r->body, "first line\nsecond line\n");
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->rgba.empty());
    EXPECT_EQ(web.Active(), 0u);
}

TEST_F(WebFetch, PictureDecodesToTopDownRgba) {
    auto r = web.Fetch(SavePicture("pic.png"), {.kind = FetchKind::Picture});
    ASSERT_TRUE(PumpUntilDone(web, r));
    ASSERT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->width, 3);
    EXPECT_EQ(r->height, 2);
    EXPECT_EQ(r->rgba, std::vector<unsigned char>(std::begin(kPixels), std::end(kPixels)));
}

TEST_F(WebFetch, BodyThatIsNoPictureFails) {
    WriteFile(dir / "fake.png", "this is text, not a picture");
    auto r = web.Fetch(FileUrl("fake.png"), {.kind = FetchKind::Picture});
    ASSERT_TRUE(PumpUntilDone(web, r));
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error, "");
    EXPECT_TRUE(r->rgba.empty());
    EXPECT_EQ(r->width, 0);
}

TEST_F(WebFetch, OtherSchemesFailAtOnce) {
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "javascript:alert(1)", "",
                            "/etc/hostname", "dict://x"}) {
        auto r = web.Fetch(url);
        EXPECT_TRUE(r->done) << url;
        EXPECT_FALSE(r->ok) << url;
        EXPECT_NE(r->error, "") << url;
        EXPECT_EQ(web.Active(), 0u) << url;
    }
}

TEST_F(WebFetch, MissingFileFails) {
    auto r = web.Fetch(FileUrl("nowhere.txt"));
    ASSERT_TRUE(PumpUntilDone(web, r));
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error, "");
}

TEST_F(WebFetch, SizeCapHoldsForFilesThatAnnounceNoLength) {
    WriteFile(dir / "exact", std::string(1000, 'a'));
    WriteFile(dir / "big", std::string(200000, 'b'));
    auto exact = web.Fetch(FileUrl("exact"), {.maxBytes = 1000});
    auto big = web.Fetch(FileUrl("big"), {.maxBytes = 1000});
    EXPECT_EQ(web.Active(), 2u);
    ASSERT_TRUE(PumpUntilDone(web, exact));
    ASSERT_TRUE(PumpUntilDone(web, big));
    EXPECT_TRUE(exact->ok) << exact->error;
    EXPECT_EQ(exact->body.size(), 1000u);
    EXPECT_FALSE(big->ok);
    EXPECT_NE(big->error.find("1000"), std::string::npos) << big->error;
    EXPECT_TRUE(big->body.empty());
}

TEST_F(WebFetch, DestroyingTheClientFinishesWhatIsInFlight) {
    WriteFile(dir / "note", "x");
    std::shared_ptr<WebResult> r;
    {
        Web local;
        r = local.Fetch(FileUrl("note"));
        EXPECT_FALSE(r->done);
    }
    EXPECT_TRUE(r->done);  // a sequence waiting on it resumes instead of hanging
    EXPECT_FALSE(r->ok);
}

TEST(WebHttp, StatusAndBodyOverLoopback) {
    struct Case {
        const char* name;
        std::string reply;
        size_t maxBytes;
        bool ok;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {"ok", HttpReply("200 OK", "promo line"), 4096, true, 200, "promo line"},
        {"not found", HttpReply("404 Not Found", "nope"), 4096, false, 404, ""},
        {"server error", HttpReply("500 Internal Server Error", "boom"), 4096, false, 500, ""},
        {"announced length over the cap", HttpReply("200 OK", std::string(5000, 'z')), 100, false, 200, ""},
    };
    Web web;
    for (const Case& c : cases) {
        LoopbackServer server(c.reply);
        ASSERT_TRUE(server.ok());
        auto r = web.Fetch(server.Url("/list.txt"), {.maxBytes = c.maxBytes, .timeoutMs = 5000});
        ASSERT_TRUE(PumpUntilDone(web, r)) << c.name;
        EXPECT_EQ(r->ok, c.ok) << c.name << ": " << r->error;
        EXPECT_EQ(r->error.empty(), c.ok) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
        EXPECT_EQ(r->body, c.body) << c.name;
    }
}

TEST(WebHttp, SilentServerTimesOut) {
    LoopbackServer silent;  // accepts connections in the kernel, never answers
    ASSERT_TRUE(silent.ok());
    Web web;
    auto r = web.Fetch(silent.Url("/banner.png"), {.kind = FetchKind::Picture, .timeoutMs = 300});
    ASSERT_TRUE(PumpUntilDone(web, r));
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

namespace {

class WebWaiter : public Component {
public:
    bool resumed = false;
    std::string body;
    Task Load(std::shared_ptr<WebResult> result) {
        co_await WaitForWeb(result);
        resumed = true;
        body = result->body;
    }
};

}  // namespace

TEST_F(EngineTest, SequenceWaitingOnAFetchResumesOnceItIsDone) {
    TempDir dir;
    WriteFile(dir / "list.txt", "banner");
    // A client of the test's own, so only the test decides when the fetch moves on.
    Web web;
    auto result = web.Fetch("file://" + dir / "list.txt");
    WebWaiter* w = nullptr;
    Scene("S", [&](Engine& e) { w = e.CreateObject("loader")->Add<WebWaiter>(); });
    engine->StartCoroutine(w, w->Load(result));
    engine->Frames(3);
    EXPECT_FALSE(w->resumed);
    ASSERT_TRUE(PumpUntilDone(web, result));
    engine->Frame();
    EXPECT_TRUE(w->resumed);
    EXPECT_EQ(w->body, "banner");
}
