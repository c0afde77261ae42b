#include "data/api/connectivity_check.h"
#include "data/api/users_api.h"
#include "platform/proxy_route.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/tunnel_proxy.h"

#include <gtest/gtest.h>

#include <cstdlib>

using test_support::await;
using test_support::failureOf;
using test_support::TunnelProxy;

namespace {

// Sets the proxy variables of the environment for one test and clears them after it.
class ProxyEnvironment {
public:
    ProxyEnvironment(const std::string &httpsProxy, const std::string &noProxy = {}) {
        clear();
        if (!httpsProxy.empty()) ::setenv("https_proxy", httpsProxy.c_str(), 1);
        if (!noProxy.empty()) ::setenv("no_proxy", noProxy.c_str(), 1);
    }
    ~ProxyEnvironment() { clear(); }

private:
    static void clear() {
        for (const char *name : {"https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"}) ::unsetenv(name);
    }
};

TEST(ProxyRoute, ReadsProxyAddressesAsCurlDoes) {
    struct Case {
        const char *text;
        std::optional<std::tuple<QString, int, QString, QString>> expected;  // host, port, user, password
    };
    const Case cases[] = {
        {"http://proxy.school.example:3128", std::tuple{"proxy.school.example", 3128, "", ""}},
        {"proxy.school.example:8080", std::tuple{"proxy.school.example", 8080, "", ""}},
        {"http://room-12:p%40ss%3Aword@10.0.0.5:3128/", std::tuple{"10.0.0.5", 3128, "room-12", "p@ss:word"}},
        {"http://[fd00::5]:3128", std::tuple{"fd00::5", 3128, "", ""}},
        {"http://proxy.school.example", std::nullopt},  // no port
        {"https://proxy.school.example:3128", std::nullopt},
        {"socks5://proxy.school.example:1080", std::nullopt},
        {"http://proxy.school.example:3128/path", std::nullopt},
        {"http://:3128", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto parsed = parseProxyAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (!parsed) continue;
        const auto &[host, port, user, password] = *c.expected;
        EXPECT_EQ(parsed->host, host) << c.text;
        EXPECT_EQ(parsed->port, port) << c.text;
        EXPECT_EQ(parsed->user, user) << c.text;
        EXPECT_EQ(parsed->password, password) << c.text;
        EXPECT_EQ(parsed->name().find("word"), std::string::npos) << "the password is never in the proxy's name";
    }
}

TEST(ProxyRoute, NoProxyListsNamesDomainsAndSubnets) {
    struct Case {
        const char *host;
        const char *noProxy;
        bool bypassed;
    };
    const Case cases[] = {
        {"exams.school.example", "exams.school.example", true},
        {"EXAMS.school.example", "exams.school.example", true},
        {"exams.school.example", "school.example", true},
        {"exams.school.example", ".school.example", true},
        {"exams.school.example", "localhost, .school.example:443", true},
        {"exams.school.example", "*", true},
        {"myschool.example", "school.example", false},  // a suffix of the name, not a domain above it
        {"school.example.net", "school.example", false},
        {"10.1.2.3", "10.0.0.0/8", true},
        {"11.1.2.3", "10.0.0.0/8", false},
        {"10.1.2.3", "10.1.2.3", true},
        {"::1", "::1", true},
        {"::1", "[::1]:443", true},
        {"exams.school.example", "", false},
        {"exams.school.example", " , ,", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(listedInNoProxy(c.host, c.noProxy), c.bypassed) << c.host << " against \"" << c.noProxy << '"';
    }
}

TEST(ProxyRoute, TheSettingComesFirstAndNoProxyAppliesToEitherSource) {
    {
        ProxyEnvironment environment("http://from-environment:3128");
        EXPECT_EQ(proxyFor("", "exams.example")->name(), "from-environment:3128");
        EXPECT_EQ(proxyFor("http://from-settings:8080", "exams.example")->name(), "from-settings:8080");
        EXPECT_FALSE(proxyFor("none", "exams.example"));
    }
    {
        ProxyEnvironment environment("", "exams.example");
        ::setenv("HTTPS_PROXY", "http://upper-case:3128", 1);
        EXPECT_FALSE(proxyFor("", "exams.example"));
        EXPECT_FALSE(proxyFor("http://from-settings:8080", "exams.example"));
        EXPECT_EQ(proxyFor("", "other.example")->name(), "upper-case:3128");
    }
    {
        ProxyEnvironment environment("socks5://room:hunter2@proxy:1080");
        try {
            proxyFor("", "exams.example");
            ADD_FAILURE() << "a proxy Marevo cannot use was taken";
        } catch (const ProxyError &e) {
            EXPECT_EQ(e.reason(), "the proxy set in https_proxy is not an http://host:port address");
        }
    }
}

// Through the computer's proxy, the request travels inside a TLS tunnel: the proxy
// learns the server's name and port, nothing of the request, the key or the answer.
TEST(ThroughAProxy, RequestsGoThroughTheTunnelAndNothingIsSentInTheClear) {
    test_support::SchoolServer server;
    TunnelProxy proxy;
    ProxyEnvironment environment(proxy.address());

    const auto users = await(UsersApi().fetchUsers());
    EXPECT_EQ(users.size(), server->table("users").size());
    EXPECT_EQ(await(connectivity_check::run()), std::nullopt);

    const std::string target = "localhost:" + std::to_string(server->port());
    EXPECT_EQ(proxy.connectTargets(), (std::vector<std::string>{target, target}));
    const std::string seen = proxy.bytesFromClients();
    EXPECT_NE(seen.find("CONNECT " + target), std::string::npos);
    for (const std::string &secret : {server.settings().apiKey, std::string("x-api-key"), std::string("api_users"),
                                     std::string("HEAD /")}) {
        EXPECT_EQ(seen.find(secret), std::string::npos) << secret << " crossed the proxy in the clear";
    }
}

TEST(ThroughAProxy, NoProxyAndTheSettingNoneGoDirect) {
    test_support::SchoolServer server;
    TunnelProxy proxy;
    {
        ProxyEnvironment environment(proxy.address(), "localhost");
        EXPECT_FALSE(await(UsersApi().fetchUsers()).empty());
    }
    {
        ProxyEnvironment environment(proxy.address());
        Settings direct = server.settings();
        direct.proxy = "none";
        server.useSettings(direct);
        EXPECT_FALSE(await(UsersApi().fetchUsers()).empty());
    }
    EXPECT_EQ(proxy.connectionsAccepted(), 0);
}

TEST(ThroughAProxy, TheProxyInTheSettingsCarriesItsUserAndPassword) {
    test_support::SchoolServer server;
    TunnelProxy proxy(TunnelProxy::Mode::requireBasicAuth, "room-12", "p@ss");
    ProxyEnvironment environment("");
    Settings settings = server.settings();
    settings.proxy = "http://room-12:p%40ss@127.0.0.1:" + std::to_string(proxy.port());
    server.useSettings(settings);

    EXPECT_FALSE(await(UsersApi().fetchUsers()).empty());
    const auto authorizations = proxy.proxyAuthorizations();
    ASSERT_FALSE(authorizations.empty());
    EXPECT_EQ(authorizations.back(), "Basic " + test_support::tunnel_proxy_detail::base64("room-12:p@ss"));
}

// A proxy that stops the request ends in a message naming it (never its password),
// and the connectivity check tells the syncing dialog which proxy to look at.
TEST(ThroughAProxy, AProxyThatStopsTheRequestIsNamed) {
    test_support::SchoolServer server;
    const std::string serverTarget = "localhost:" + std::to_string(server->port());
    const int closedPort = [] {
        TunnelProxy gone;
        return gone.port();
    }();
    struct Case {
        const char *name;
        TunnelProxy::Mode mode;
        const char *credentials;  // user:password@ in the proxy's address
        std::string expected;     // after "the proxy 127.0.0.1:PORT "
    };
    const Case cases[] = {
        {"refuses", TunnelProxy::Mode::refuse, "", "refused the connection to " + serverTarget},
        {"asks for a password", TunnelProxy::Mode::requireBasicAuth, "", "asks for a user name and password"},
        {"rejects the password", TunnelProxy::Mode::requireBasicAuth, "room-12:wrong-secret@",
         "did not accept its user name and password"},
    };
    // A proxy that is not there (nothing listens on its port).
    {
        ProxyEnvironment environment("http://127.0.0.1:" + std::to_string(closedPort));
        EXPECT_EQ(failureOf(UsersApi().fetchUsers()),
                  "HttpException: the proxy 127.0.0.1:" + std::to_string(closedPort) + " refuses connections");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TunnelProxy proxy(c.mode, "room-12", "right-secret");
        const std::string name = "the proxy 127.0.0.1:" + std::to_string(proxy.port());
        ProxyEnvironment environment(std::string("http://") + c.credentials + "127.0.0.1:" +
                                     std::to_string(proxy.port()));
        EXPECT_EQ(failureOf(UsersApi().fetchUsers()),
                  "HttpException: " + name + " " + c.expected);
        const auto failure = await(connectivity_check::run());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, "HttpException: " + name + " " + c.expected);
        std::string sentence = name + " " + c.expected;
        sentence[0] = 'T';
        EXPECT_EQ(connectivity_check::messageFor(*failure), "No Internet Connection. " + sentence + ".");
    }
}

// The tunnel changes nothing about whom Marevo trusts: a server whose certificate the
// computer does not trust is refused through the proxy as it is without one.
TEST(ThroughAProxy, TheServersCertificateIsStillVerified) {
    test_support::SchoolServer server;
    TunnelProxy proxy;
    ProxyEnvironment environment(proxy.address());
    Settings untrusted = server.settings();
    untrusted.caFile.clear();
    server.useSettings(untrusted);

    EXPECT_NE(failureOf(UsersApi().fetchUsers()).find("SSL handshake failed"), std::string::npos);
    EXPECT_EQ(proxy.bytesFromClients().find(server.settings().apiKey), std::string::npos);
    EXPECT_EQ(connectivity_check::messageFor(*await(connectivity_check::run())), "No Internet Connection.");
}

}  // namespace
