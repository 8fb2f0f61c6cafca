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
#include "support/LocalHttpServer.h"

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
    // File fetches name the folder they must stay in: the test's own.
    FetchOptions In(FetchOptions o = {}) const {
        o.fileRoot = dir.path.string();
        return o;
    }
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
    auto r = web.Fetch(FileUrl("note"), In());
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
    auto r = web.Fetch(SavePicture("pic.png"), In({.kind = FetchKind::Picture}));
    ASSERT_TRUE(PumpUntilDone(web, r));
    ASSERT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->width, 3);
    EXPECT_EQ(r->height, 2);
    EXPECT_EQ(r->rgba, std::vector<unsigned char>(std::begin(kPixels), std::end(kPixels)));
}

TEST_F(WebFetch, BodyThatIsNoPictureFails) {
    WriteFile(dir / "fake.png", "this is text, not a picture");
    auto r = web.Fetch(FileUrl("fake.png"), In({.kind = FetchKind::Picture}));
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
    auto r = web.Fetch(FileUrl("nowhere.txt"), In());
    ASSERT_TRUE(PumpUntilDone(web, r));
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error, "");
}

TEST_F(WebFetch, SizeCapHoldsForFilesThatAnnounceNoLength) {
    WriteFile(dir / "exact", std::string(1000, 'a'));
    WriteFile(dir / "big", std::string(200000, 'b'));
    auto exact = web.Fetch(FileUrl("exact"), In({.maxBytes = 1000}));
    auto big = web.Fetch(FileUrl("big"), In({.maxBytes = 1000}));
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
        r = local.Fetch(FileUrl("note"), In());
        EXPECT_FALSE(r->done);
    }
    EXPECT_TRUE(r->done);  // a sequence waiting on it resumes instead of hanging
    EXPECT_FALSE(r->ok);
}

// A file address reaches only regular files inside the folder the caller names, however it is
// spelt: escapes, dot segments, links, queries and fragments do not lead out of it.
TEST_F(WebFetch, FileAddressesStayInsideTheirFolder) {
    namespace fs = std::filesystem;
    const std::string root = dir / "UserIcon";
    fs::create_directories(root + "/sub");
    SavePicture("UserIcon/abc.png");
    WriteFile(dir / "secret.png", "outside");
    WriteFile(root + "/notes.txt", "inside");
    fs::create_symlink(dir / "secret.png", root + "/link.png");
    struct Case {
        std::string url;
        bool picture;
        bool ok;
    };
    const std::string in = "file://" + root;
    const Case cases[] = {
        {in + "/abc.png", true, true},
        {"file://localhost" + root + "/abc.png", true, true},
        {in + "/sub/../abc.png", true, true},
        {"FILE://" + root + "/ab%63.png", true, true},
        {in + "/notes.txt", false, true},
        {in + "/notes.txt", true, false},  // a picture must be named as a PNG
        {in + "/../secret.png", true, false},
        {in + "/%2e%2e/secret.png", true, false},
        {in + "/%2E%2E%2Fsecret.png", true, false},
        {in + "%2F..%2Fsecret.png", true, false},
        {in + "/link.png", true, false},
        {in + "/abc.png?x=1", true, false},
        {in + "/notes.txt#.png", true, false},
        {in + "/notes.txt?.png", true, false},
        {in + "/abc%00.png", true, false},
        {in + "/abc%zz.png", true, false},
        {in + "/abc.png%", true, false},
        {in, false, false},
        {in + "/sub", false, false},
        {in + "/absent.png", true, false},
        {"file:///proc/self/environ", false, false},
        {"file://" + root + "/../../../../../../proc/self/environ", false, false},
        {"file://otherhost" + root + "/abc.png", true, false},
        {"file:" + root + "/abc.png", true, false},
    };
    for (const Case& c : cases) {
        std::string why;
        std::string path = ConfineFileUrl(c.url, root, c.picture, why);
        EXPECT_EQ(!path.empty(), c.ok) << c.url << ": " << why;
        EXPECT_EQ(why.empty(), c.ok) << c.url;
        auto r =
            web.Fetch(c.url, {.kind = c.picture ? FetchKind::Picture : FetchKind::Text, .fileRoot = root});
        ASSERT_TRUE(PumpUntilDone(web, r));
        EXPECT_EQ(r->ok, c.ok) << c.url << ": " << r->error;
        EXPECT_EQ(r->body.find("outside"), std::string::npos) << c.url;
    }
    // Without a folder no file address is fetched at all.
    auto r = web.Fetch(in + "/notes.txt");
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->ok);
}

// A picture must be a PNG, and one no larger than the cap a side, which its header tells before a
// single pixel is decoded.
TEST_F(WebFetch, PicturesAreRealPngsWithinTheSizeCap) {
    auto save = [&](const std::string& name, int w, int h, bool bmp) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_EQ(bmp ? SDL_SaveBMP(s, (dir / name).c_str()) : IMG_SavePNG(s, (dir / name).c_str()), 0);
        SDL_FreeSurface(s);
    };
    save("wide.png", kMaxPictureSide, 1, false);
    save("wider.png", kMaxPictureSide + 1, 1, false);
    save("bitmap.png", 4, 4, true);
    // The header of a 20000 x 20000 picture, with nothing behind it: refused on the header alone.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
    WriteFile(dir / "huge.png", huge + std::string(48 * 1024, '\0'));
    struct Case {
        const char* name;
        bool ok;
        const char* says;
    };
    for (const Case& c : {Case{"wide.png", true, ""}, Case{"wider.png", false, "larger than 4096 x 4096"},
                          Case{"huge.png", false, "20000 x 20000"}, Case{"bitmap.png", false, "not a PNG"}}) {
        auto r = web.Fetch(FileUrl(c.name), In({.kind = FetchKind::Picture}));
        ASSERT_TRUE(PumpUntilDone(web, r));
        EXPECT_EQ(r->ok, c.ok) << c.name << ": " << r->error;
        EXPECT_NE(r->error.find(c.says), std::string::npos) << c.name << ": " << r->error;
        EXPECT_EQ(r->rgba.size(), c.ok ? size_t{kMaxPictureSide} * 4 : 0u) << c.name;
    }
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
    auto result = web.Fetch("file://" + dir / "list.txt", {.fileRoot = dir.path.string()});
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

// A redirect leads only back to the host that was asked, with its scheme and port; anything else
// ends the fetch there, before a connection is made elsewhere.
TEST(WebHttp, RedirectsStayWithTheFirstAddressesSchemeHostAndPort) {
    LocalHttpServer elsewhere({{"/b", {200, "elsewhere", 0}}});
    ASSERT_TRUE(elsewhere.ok());
    auto to = [](const std::string& where) {
        return LocalHttpServer::Route{302, "", 0, "Location: " + where + "\r\n"};
    };
    LocalHttpServer server({
        {"/b", {200, "here", 0}},
        {"/relative", to("/b")},
        {"/absolute", to("http://127.0.0.1:{PORT}/b")},
        {"/chain", to("/absolute")},
        {"/loop", to("/loop")},
        {"/nowhere", {302, "", 0}},
        {"/name", to("http://localhost:{PORT}/b")},
        {"/scheme", to("https://127.0.0.1:{PORT}/b")},
        {"/port", to(elsewhere.Url("/b"))},
        {"/file", to("file:///etc/hostname")},
    });
    ASSERT_TRUE(server.ok());
    struct Case {
        const char* path;
        bool ok;
        const char* says;
    };
    const Case cases[] = {
        {"/relative", true, ""},
        {"/absolute", true, ""},
        {"/chain", true, ""},
        {"/loop", false, "more than 5 redirects"},
        {"/nowhere", false, "without an address"},
        {"/name", false, "another host"},
        {"/scheme", false, "another host"},
        {"/port", false, "another host"},
        {"/file", false, "another host"},
    };
    Web web;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = web.Fetch(server.Url(c.path), {.timeoutMs = 5000});
        ASSERT_TRUE(PumpUntilDone(web, r));
        EXPECT_EQ(r->ok, c.ok) << r->error;
        EXPECT_EQ(r->body, c.ok ? "here" : "");
        EXPECT_NE(r->error.find(c.says), std::string::npos) << r->error;
    }
    EXPECT_TRUE(elsewhere.Requests().empty());

    for (const auto& [a, b, same] : {std::tuple{"http://Host.example/x", "http://host.example:80/y", true},
                                     {"https://h.example/", "https://h.example:443/", true},
                                     {"http://h.example/", "https://h.example/", false},
                                     {"http://h.example/", "http://h.example:8080/", false},
                                     {"http://h.example/", "http://h.example.evil/", false},
                                     {"file:///a", "file:///b", false}})
        EXPECT_EQ(SameOrigin(a, b), same) << a << " " << b;
}

namespace {

// A picture of w x h pixels of one colour, as IMG_SavePNG compresses it: a few hundred bytes.
std::string SaveBlank(const std::filesystem::path& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0x80402010u);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return "file://" + path.string();
}

// Pumps until every fetch of web is done (bounded, so a hang fails the test).
bool PumpUntilIdle(Web& web) {
    for (int i = 0; i < 2000 && web.Active() > 0; ++i) {
        web.Pump();
        if (web.Active() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return web.Active() == 0;
}

}  // namespace

// The game thread never decodes: with the decoder held, the bytes arrive and nothing more happens
// however often Pump runs; let go, the pictures are handed over by Pump in the order fetched.
TEST_F(WebFetch, PicturesAreDecodedOffTheGameThreadAndHandedOverByPump) {
    Web web;
    web.HoldDecodes(true);
    std::vector<std::shared_ptr<WebResult>> results;
    for (int w : {5, 6, 7})
        results.push_back(web.Fetch(SaveBlank(dir.path / (std::to_string(w) + "p.png"), w, 3),
                                    In({.kind = FetchKind::Picture})));
    // One nobody waits for any more is dropped without a decode.
    web.Fetch(SaveBlank(dir.path / "unwanted.png", 9, 9), In({.kind = FetchKind::Picture}));
    for (int i = 0; i < 100; ++i) {
        web.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& r : results) EXPECT_FALSE(r->done);
    EXPECT_EQ(web.Active(), 4u);
    web.HoldDecodes(false);
    ASSERT_TRUE(PumpUntilIdle(web));
    for (size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i]->ok) << results[i]->error;
        EXPECT_EQ(results[i]->width, static_cast<int>(5 + i));
        EXPECT_EQ(results[i]->rgba.size(), (5 + i) * 3 * 4);
        EXPECT_EQ(results[i]->rgba[0], 0x10);
        EXPECT_TRUE(results[i]->body.empty());  // the bytes went to the decoder
    }
}

// Waiting for pictures (a fixed frame time), a picture is handed over at exactly the Pump after
// the one its bytes arrived in, however quick or slow its decode.
TEST_F(WebFetch, WaitingForPicturesHandsEachOverAtTheNextPump) {
    WriteFile(dir / "big.png", SolidPng(1024, 1024, 1, 2, 3));
    const std::string urls[] = {"file://" + dir / "big.png", SaveBlank(dir.path / "small.png", 2, 2)};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        Web web({.waitForPictures = true});
        auto r = web.Fetch(url, In({.kind = FetchKind::Picture, .maxBytes = 16u << 20}));
        int pumps = 0;
        for (; !r->done && pumps < 100; ++pumps) web.Pump();
        EXPECT_EQ(pumps, 2);
        EXPECT_TRUE(r->ok) << r->error;
    }
}

// The memory pictures in flight hold stays within its bound: a decode waits until its pixels
// fit, and compressed bytes beyond theirs fail the fetch.
TEST_F(WebFetch, PicturesInFlightStayWithinTheirMemoryBound) {
    constexpr size_t kPixels = 64 * 64 * 4;
    Web web({.pictures = {.maxBodyBytes = 1 << 20, .maxPixelBytes = 3 * kPixels}});
    web.HoldDecodes(true);
    std::vector<std::shared_ptr<WebResult>> results;
    size_t bodies = 0;
    for (int i = 0; i < 6; ++i) {
        const auto path = dir.path / (std::to_string(i) + "b.png");
        results.push_back(web.Fetch(SaveBlank(path, 64, 64), In({.kind = FetchKind::Picture})));
        bodies += std::filesystem::file_size(path);
    }
    for (int i = 0; i < 50; ++i) web.Pump();
    // Let the worker run ahead of the game thread as far as the bound lets it.
    web.HoldDecodes(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(PumpUntilIdle(web));
    for (const auto& r : results) EXPECT_TRUE(r->ok) << r->error;
    EXPECT_GE(web.PeakPictureBytes(), 3 * kPixels);
    EXPECT_LE(web.PeakPictureBytes(), bodies + 3 * kPixels);

    Web tight({.pictures = {.maxBodyBytes = 20000}});
    WriteFile(dir / "wide.png", SolidPng(100, 100, 1, 2, 3));  // 30 kB stored
    auto over = tight.Fetch("file://" + dir / "wide.png", In({.kind = FetchKind::Picture}));
    ASSERT_TRUE(PumpUntilDone(tight, over));
    EXPECT_FALSE(over->ok);
    EXPECT_NE(over->error.find("pictures in flight would hold more than 20000 bytes"), std::string::npos)
        << over->error;
}

// At quit the decoder stops whatever it is doing: a picture being decoded and one waiting both
// end as cancelled, and nothing is left running.
TEST_F(WebFetch, DestroyingTheClientStopsTheDecoder) {
    WriteFile(dir / "big.png", SolidPng(1024, 1024, 1, 2, 3));
    std::shared_ptr<WebResult> decoding, waiting;
    {
        Web local;
        decoding =
            local.Fetch("file://" + dir / "big.png", In({.kind = FetchKind::Picture, .maxBytes = 16u << 20}));
        waiting = local.Fetch(SaveBlank(dir.path / "small.png", 4, 4), In({.kind = FetchKind::Picture}));
        for (int i = 0; i < 20; ++i) local.Pump();
        EXPECT_EQ(local.Active(), 2u);
    }
    EXPECT_TRUE(decoding->done);
    EXPECT_FALSE(decoding->ok);
    EXPECT_TRUE(waiting->done);
    EXPECT_FALSE(waiting->ok);
}
