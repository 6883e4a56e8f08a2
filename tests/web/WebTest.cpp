/*
 * Checks the web service against servers on the loopback interface. The fixture's tests set up
 * answers and limits, start requests, step frames until each is delivered, then read the error,
 * text or texture from the request. Order counts: a request takes its limits when it starts, and a
 * finished transfer is handed over in a frame. The other tests call route parsing, image decoding
 * and URL opening directly, with no frames to step.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/data/Image.h"
#include "platform/web/Web.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

using engine::web::ErrorKind;
using engine::web::Reachability;
using engine::web::Request;
using engine::web::Web;
using testing_support::LoopbackServer;
using testing_support::TestWorld;

namespace {

std::string pngBytes(int w, int h) {
    engine::Texture t;
    t.width = w;
    t.height = h;
    // Four bytes per pixel, so 8 x 4 needs 128; the cast makes the product std::size_t before it
    // can overflow an int.
    t.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
    auto bytes = engine::Image::encodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

// Steps frames (sleeping a little real time) until the request is delivered; false after 10 s.
bool stepUntilDone(TestWorld& tw, const std::shared_ptr<Request>& r) {
    // The steady clock keeps the 10 s limit right even if the system time is changed during the
    // test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A request that is already done returns without a step, so callers can wait for several
    // requests one after another.
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tw.step();
    }
    // Asks the request again instead of looking at the clock, so a delivery in the very last step
    // still counts.
    return r->isDone();
}

// Members are destroyed in reverse order, so the server goes before the world that holds the
// service. The limits set through web() belong to this test's own world.
struct WebFixture : ::testing::Test {
    TestWorld tw{TestWorld::Options::game()};
    LoopbackServer server;
    Web& web() { return *tw->service<Web>(); }
};

}  // namespace

TEST_F(WebFixture, TextArrivesOnTheMainThreadAtTheStartOfAFrame) {
    server.serve("/doc.xml", "<root/>");
    auto r = web().downloadText(server.url("/doc.xml"));
    // However long the transfer takes, nothing changes until a frame hands it over.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(stepUntilDone(tw, r));
    EXPECT_FALSE(r->error());
    EXPECT_EQ(r->errorKind(), ErrorKind::None);
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "<root/>");
    // Delivery must also take the request off the service's pending count.
    EXPECT_EQ(web().pendingCount(), 0u);
}

TEST_F(WebFixture, FailuresAreErrorsWithAClearText) {
    server.status("/missing", 404);
    server.stall("/stall");
    server.serve("/big", std::string(5000, 'x'));
    // A chunked HTTP response does not declare its total length up front, so the limit has to be
    // noticed while the body comes in.
    server.chunked("/endless", 50'000);
    server.redirect("/to-ftp", "ftp://127.0.0.1/file");
    server.redirect("/to-file", "file:///etc/passwd");
    server.serve("/ok", "fine");
    server.redirect("/to-ok", "/ok");
    // Limits are taken when a request starts: the redirect that succeeds keeps the default ones.
    auto redirected = web().downloadText(server.url("/to-ok"));
    // Only the stalling server meets the short time limit; the others keep the default one.
    web().limits().totalTimeoutMs = 300;
    auto stalled = web().downloadText(server.url("/stall"));
    web().limits().totalTimeoutMs = engine::web::Limits{}.totalTimeoutMs;
    // Set after the redirected and stalled requests have started, so it applies to the requests of
    // the table below: 5000 and 50,000 bytes both exceed 1000.
    web().limits().maxTextBytes = 1000;

    struct Case {
        std::string url;
        ErrorKind kind;
        std::string textPart;
    };
    // Expected kind and a part of the message for each address. An HTTP error status is kind Http;
    // size, scheme and connection failures are kind Network. The scheme rule is tested both on
    // redirect targets and on an address given directly.
    const Case cases[] = {
        {server.url("/missing"), ErrorKind::Http, "HTTP/1.1 404"},
        {server.url("/big"), ErrorKind::Network, "larger than the limit of 1000 bytes"},
        {server.url("/endless"), ErrorKind::Network, "larger than the limit of 1000 bytes"},
        {server.url("/to-ftp"), ErrorKind::Network, "only http and https"},
        {server.url("/to-file"), ErrorKind::Network, "only http and https"},
        {"ftp://127.0.0.1/x", ErrorKind::Network, "only http and https"},
        {"http://127.0.0.1:1/closed", ErrorKind::Network, "failed"},
    };
    // All requests start before the first wait, so they overlap; index i here belongs to cases[i].
    std::vector<std::shared_ptr<Request>> requests;
    for (const Case& c : cases) requests.push_back(web().downloadText(c.url));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(stepUntilDone(tw, requests[i]));
        EXPECT_EQ(requests[i]->errorKind(), cases[i].kind);
        // ASSERT stops the test when there is no error, which keeps the dereference on the next
        // line valid.
        ASSERT_TRUE(requests[i]->error());
        EXPECT_NE(requests[i]->error()->find(cases[i].textPart), std::string::npos) << *requests[i]->error();
    }
    ASSERT_TRUE(stepUntilDone(tw, stalled));
    EXPECT_EQ(stalled->errorKind(), ErrorKind::Network);
    ASSERT_TRUE(stalled->error());
    EXPECT_NE(stalled->error()->find("timed out"), std::string::npos) << *stalled->error();
    ASSERT_TRUE(stepUntilDone(tw, redirected));
    // The streamed message is evaluated only when the check fails, that is when an error exists,
    // so the dereference never meets an empty optional.
    EXPECT_FALSE(redirected->error()) << *redirected->error();
    EXPECT_EQ(redirected->text(), "fine");
}

TEST_F(WebFixture, ImagesDecodeWithinTheirLimits) {
    server.serve("/small.png", pngBytes(8, 4), "image/png");
    server.serve("/wide.png", pngBytes(40, 2), "image/png");
    server.serve("/page.html", "<html>not a picture</html>", "text/html");
    server.status("/gone.png", 410);
    // One side over the limit is enough: 40 x 2 fails on its width alone, while 8 x 4 fits.
    web().limits().maxImageSide = 32;

    auto small = web().downloadImage(server.url("/small.png"));
    auto wide = web().downloadImage(server.url("/wide.png"));
    auto page = web().downloadImage(server.url("/page.html"));
    auto gone = web().downloadImage(server.url("/gone.png"));
    // Frames stepped for one image may deliver the others too; their turn in the loop then ends at
    // once.
    for (auto& r : {small, wide, page, gone}) ASSERT_TRUE(stepUntilDone(tw, r));

    ASSERT_TRUE(small->texture());
    EXPECT_EQ(small->texture()->width, 8);
    EXPECT_EQ(small->texture()->height, 4);
    EXPECT_FALSE(small->error());

    EXPECT_FALSE(wide->texture());
    ASSERT_TRUE(wide->error());
    EXPECT_NE(wide->error()->find("over the limit of 32 x 32"), std::string::npos);

    // Bytes that are not a picture: no picture, no error, one line on the main thread.
    EXPECT_FALSE(page->texture());
    EXPECT_FALSE(page->error());
    int noPicture = 0;
    // starts_with gives a bool that adds 0 or 1, so the sum is the number of matching log lines.
    for (const auto& l : tw.log().lines())
        noPicture += l.starts_with("Image download " + server.url("/page.html") + " gave no picture");
    EXPECT_EQ(noPicture, 1);

    EXPECT_EQ(gone->errorKind(), ErrorKind::Http);

    // A request's own side limit narrows the service's.
    auto narrow = web().downloadImage(server.url("/small.png"), 6);
    // The side of 8 passes the service's limit of 32 but not the request's own 6, and the message
    // names the smaller one.
    ASSERT_TRUE(stepUntilDone(tw, narrow));
    EXPECT_FALSE(narrow->texture());
    ASSERT_TRUE(narrow->error());
    EXPECT_NE(narrow->error()->find("over the limit of 6 x 6"), std::string::npos);
}

TEST_F(WebFixture, OfflineNothingIsSent) {
    server.serve("/doc.xml", "<C/>", "text/xml");
    web().setOffline(true);
    // Both requests must be done as soon as they are returned, before any frame is stepped.
    for (auto r : {web().downloadText(server.url("/doc.xml")), web().downloadImage(server.url("/doc.xml"))}) {
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->errorKind(), ErrorKind::Network);
        // value_or turns a missing error into an empty text, which fails the search instead of
        // dereferencing nothing.
        EXPECT_NE(r->error().value_or("").find("the game runs offline"), std::string::npos);
    }
    // A frame runs before the hits are counted, so a request that was merely held back would have
    // its chance to show up.
    tw.step();
    EXPECT_EQ(server.hits("/doc.xml"), 0);
}

TEST(Reachability, ADefaultRouteOnARealInterfaceIsTheLocalAreaNetwork) {
    // Column titles of Linux's IPv4 route table. Used without rows, it leaves the IPv6 table to
    // decide the result.
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // The IPv6 table has no title line and names the interface last; a zero destination with
    // prefix length 00 is the default route.
    const std::string ipv6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
        "00000400 00000001 00000000 00000003 wlan0\n";
    const std::string ipv6Reject =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "ffffffff 00000001 00000000 00200200 lo\n";
    struct Case {
        const char* what;
        std::string v4, v6;
        Reachability expected;
    };
    // A default route has destination and mask zero. Bit 1 of Flags means up: 0003 has it, 0002
    // does not, so the same eth0 row changes from reachable to not reachable. The loopback
    // interface does not count even when its route is up.
    const Case cases[] = {
        {"default via eth0", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         Reachability::ReachableViaLocalAreaNetwork},
        {"only a subnet route", header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "",
         Reachability::NotReachable},
        {"default route that is down", header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         Reachability::NotReachable},
        {"default via lo", header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         Reachability::NotReachable},
        {"no table", "", "", Reachability::NotReachable},
        {"IPv6 default", header, ipv6Default, Reachability::ReachableViaLocalAreaNetwork},
        {"IPv6 reject entry on lo", header, ipv6Reject, Reachability::NotReachable},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::web::reachabilityFromRoutes(c.v4, c.v6), c.expected) << c.what;
}

TEST(Reachability, OfflineIsNeverReachable) {
    Web web;
    // Setting offline makes the expected answer independent of the routes on the machine that runs
    // the test.
    web.setOffline(true);
    EXPECT_EQ(web.reachability(), Reachability::NotReachable);
}

TEST(OpenUrl, OnlyWebAndStoreAddressesReachTheOpenerAsOneArgument) {
    std::vector<std::string> opened;
    engine::web::WebSettings s;
    // Stands in for the system's opener and records what it is given. It returns true each time,
    // so a false from openUrl comes from the address check.
    s.opener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    Web web(s);
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case. Whitespace, a leading dash, a bare scheme and
    // an empty address are refused.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.x", true},
        {"HTTP://example.com/", true},
        {"market://details?id=com.x", true},
        {"itms-apps://apps.apple.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/;rm -rf ~\n", false},
        {"--help", false},
        {"https:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the size shows whether this address alone reached the opener, and
        // exactly once.
        opened.clear();
        EXPECT_EQ(web.openUrl(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened.front(), c.url);
        }
    }
}

namespace {

// Answers one connection on loopback with `response` as raw bytes, whatever was asked.
struct RawServer {
    int listener = -1;
    int port = 0;
    std::thread thread;

    explicit RawServer(std::string response) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back
        // which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::listen(listener, 1);
        // Started after listen, so a client can connect before the thread reaches accept. The
        // thread uses `this`, so the object must stay in place until the join.
        thread = std::thread([this, response = std::move(response)] {
            const int c = ::accept(listener, nullptr, nullptr);
            if (c < 0) return;
            char buffer[4096];
            (void)::recv(c, buffer, sizeof buffer, 0);
            // send may take only part of a large response, so the loop goes on from the bytes
            // already sent.
            for (std::size_t sent = 0; sent < response.size();) {
                // MSG_NOSIGNAL turns a client that hangs up early into an error return; otherwise
                // SIGPIPE could end the whole test program.
                const ssize_t n = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(c);
        });
    }
    ~RawServer() {
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        // On Linux the shutdown wakes a blocked accept with an error, so the join also returns
        // when no client ever connected.
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/doc.xml"; }
};

}  // namespace

// A failure says what the server did wrong, not what libcurl's error code is called.
TEST_F(WebFixture, AGiantHeaderLineIsReportedAsSuch) {
    // The filler is 1,048,576 bytes, over ten times the 100 KiB (102,400 bytes) named in the
    // expected message.
    RawServer raw("HTTP/1.1 200 OK\r\nX-Filler: " + std::string(1u << 20, 'a') + "\r\nContent-Length: 2\r\n\r\nhi");
    auto r = web().downloadText(raw.url());
    ASSERT_TRUE(stepUntilDone(tw, r));
    ASSERT_TRUE(r->error());
    EXPECT_EQ(r->errorKind(), ErrorKind::Network);
    EXPECT_NE(r->error()->find("response header line longer than the 100 KiB"), std::string::npos) << *r->error();
    EXPECT_EQ(r->error()->find("Out of memory"), std::string::npos) << *r->error();
}

TEST(WebDecodeTest, AnEmptyPictureIsNotCalledOverTheLimit) {
    // A GIF whose logical screen is 0 x 0 pixels, holding one 1 x 1 frame.
    const unsigned char gif[] = {'G', 'I',  'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0,   0,
                                 0,   0x2c, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1,    0,    0x3b};
    const engine::web::Limits limits;
    // The length is passed explicitly because the data contains zero bytes, at which a view built
    // from the pointer alone would end.
    const auto d = engine::web::decodeImage(std::string_view(reinterpret_cast<const char*>(gif), sizeof gif),
                                            "http://x/empty.gif", limits);
    EXPECT_FALSE(d.texture);
    EXPECT_NE(d.note.find("declares a size of 0x0 pixels, an empty picture"), std::string::npos) << d.note;
    EXPECT_EQ(d.note.find("over the limit"), std::string::npos) << d.note;
}
