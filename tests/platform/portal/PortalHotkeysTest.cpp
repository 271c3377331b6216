// The hotkey through the desktop's shortcut service, against the scripted portal of the
// end-to-end tests on a private session bus: bound while wanted, released when not,
// Activated reported as a press, refusals and a missing portal said.

#include "platform/portal/PortalHotkeys.h"
#include "desktop/VBHotKey.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace korvane {
namespace {

// Upper bound for every wait on the bus, the portal process or an asynchronous callback.
constexpr int kWaitMs = 15000;
constexpr unsigned kCtrlShift = kModControl | kModShift;
const QString kPortalHost = KORVANE_E2E_DIR "/portal_host.py";

class PortalHotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() ||
            QProcess::execute("/usr/bin/python3", {"-c", "import dbus, gi"}) != 0)
            GTEST_SKIP() << "needs dbus-daemon and python3 with dbus and gi";
        // --print-address=1 writes the bus address to standard output, where the next lines read
        // it. --nofork keeps the daemon a child that TearDown can kill.
        bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        ASSERT_TRUE(bus.waitForReadyRead(kWaitMs));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, "portal-test-" + QString::number(++buses)));
        ASSERT_TRUE(connection->isConnected());
    }
    void TearDown() override {
        // The hotkeys object holds a reference to the connection, so it goes before the connection
        // is dropped.
        hotkeys.reset();
        if (connection)
            QDBusConnection::disconnectFromBus(connection->name());
        for (QProcess* process : {&host, &bus})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
    }

    void startPortal() {
        auto environment = QProcessEnvironment::systemEnvironment();
        // The portal host joins the private bus rather than the desktop's own session bus.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
        host.setProcessEnvironment(environment);
        host.start("/usr/bin/python3", {kPortalHost});
        // The host prints "ready" once it is serving on the bus.
        ASSERT_EQ(answer(), "ready");
    }
    void makeHotkeys() {
        hotkeys = std::make_unique<PortalHotkeys>(
            *connection, "Show or hide the monitor window",
            [this](const std::string& why) { refusals.push_back(why); });
        hotkeys->pressed = [this](unsigned key, unsigned modifiers) {
            presses.emplace_back(key, modifiers);
        };
    }
    // The portal's one-line answer, the event loop running meanwhile.
    std::string ask(const QString& command) {
        host.write((command + "\n").toUtf8());
        return answer();
    }
    // qWaitFor keeps the event loop running, so D-Bus replies and signals still reach
    // PortalHotkeys while waiting. On timeout the host's error output is returned as the answer.
    std::string answer() {
        if (!QTest::qWaitFor([this] { return host.canReadLine(); }, kWaitMs))
            return "no answer: " + host.readAllStandardError().toStdString();
        return host.readLine().trimmed().toStdString();
    }

    static inline int buses = 0;
    QProcess bus, host;
    QString address;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<PortalHotkeys> hotkeys;
    std::vector<std::string> refusals;
    std::vector<std::pair<unsigned, unsigned>> presses;
};

// Modifiers are spelled out in capitals and a letter key in lower case. Key 112 + 11 names F12,
// and a key with no name, such as 200, gives an empty trigger.
TEST(PortalTriggerTest, NamesKeysAsThePortalDoes) {
    const struct {
        unsigned modifiers, key;
        const char* trigger;
    } cases[] = {{kCtrlShift, 'C', "CTRL+SHIFT+c"},
                 {kModAlt | kModWin, '7', "ALT+LOGO+7"},
                 {kModControl | kModAlt, 112 + 11, "CTRL+ALT+F12"},
                 {kModShift, 200, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PortalHotkeys::triggerOf(c.modifiers, c.key).toStdString(), c.trigger) << c.key;
}

TEST_F(PortalHotkeysTest, BindsWhileRegisteredAndReleasesAfter) {
    startPortal();
    makeHotkeys();
    // An empty string means the request was accepted; the binding itself completes later through
    // the portal.
    EXPECT_EQ(hotkeys->registerHotkey(7, kCtrlShift, 'C'), "");
    EXPECT_EQ(ask("wait-bound"), "bound CTRL+SHIFT+c CTRL+SHIFT+c|Show or hide the monitor window");
    hotkeys->unregisterHotkey(7);
    EXPECT_EQ(ask("wait-unbound"), "unbound");
    // Unregistering closes the session, so one registration leaves exactly these three calls at
    // the portal.
    EXPECT_EQ(ask("events"), "CreateSession Bind:CTRL+SHIFT+c Close");
    EXPECT_TRUE(refusals.empty());
}

TEST_F(PortalHotkeysTest, ActivatedShortcutIsAPress) {
    startPortal();
    makeHotkeys();
    hotkeys->registerHotkey(7, kCtrlShift, 'C');
    ASSERT_TRUE(ask("wait-bound").starts_with("bound"));
    EXPECT_EQ(ask("activate"), "activated");
    // The Activated signal arrives asynchronously, hence the wait before comparing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !presses.empty(); }, kWaitMs));
    EXPECT_EQ(presses, (std::vector<std::pair<unsigned, unsigned>>{{'C', kCtrlShift}}));
}

// The switch of the tray option: nothing is bound while it is off.
TEST_F(PortalHotkeysTest, HotkeyOptionBindsAndReleases) {
    startPortal();
    makeHotkeys();
    GlobalAtoms atoms;
    // Nothing is bound until setEnabled(true) follows load; the key the option binds is expected
    // to be Ctrl+Shift+C.
    VBHotKey hotkey(*hotkeys, atoms, kMonitorHotkey);
    int toggles = 0;
    hotkey.HotkeyPressed = [&] { ++toggles; };
    hotkey.load();
    hotkey.setEnabled(true);
    ASSERT_TRUE(ask("wait-bound").starts_with("bound CTRL+SHIFT+c"));
    ask("activate");
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles == 1; }, kWaitMs));
    hotkey.setEnabled(false);
    EXPECT_EQ(ask("wait-unbound"), "unbound");
    EXPECT_EQ(ask("events"), "CreateSession Bind:CTRL+SHIFT+c Close");
}

// Any answer but success ends the session, whatever its code or the code's type.
TEST_F(PortalHotkeysTest, AnAnswerOtherThanSuccessIsARefusalThatEndsTheSession) {
    struct Case {
        const char* answer;
        const char* refusal;
    };
    const Case cases[] = {
        {"deny", "the shortcut was not confirmed in the desktop's dialog"},
        {"deny 4294967295", "the desktop's shortcut service refused the key"},
        {"deny 0 i", "the desktop's shortcut service refused the key"},
        {"deny 1 s", "the desktop's shortcut service refused the key"},
    };
    startPortal();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.answer);
        refusals.clear();
        // Each case starts a new PortalHotkeys after telling the host how to answer, so no state
        // from the previous refusal carries over.
        makeHotkeys();
        ASSERT_EQ(ask(item.answer), "ok");
        hotkeys->registerHotkey(7, kCtrlShift, 'C');
        ASSERT_TRUE(QTest::qWaitFor([this] { return !refusals.empty(); }, kWaitMs));
        EXPECT_EQ(refusals, std::vector<std::string>{item.refusal});
        // After a refusal the session must be gone from the portal.
        EXPECT_EQ(ask("wait-unbound"), "unbound");
        hotkeys.reset();
    }
}

TEST_F(PortalHotkeysTest, MissingPortalIsSaidOnce) {
    // No portal is started, so nothing on the private bus answers.
    makeHotkeys();
    // The first attempt returns at once; the missing portal is reported later through the refusal
    // callback.
    EXPECT_EQ(hotkeys->registerHotkey(7, kCtrlShift, 'C'), "");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !refusals.empty(); }, kWaitMs));
    hotkeys->unregisterHotkey(7);
    // A second attempt returns the refusal text directly, and that text must point to the
    // command-line toggle.
    const std::string again = hotkeys->registerHotkey(7, kCtrlShift, 'C');
    EXPECT_NE(again.find("korvane --toggle-monitor"), std::string::npos) << again;
    // The pause gives any second asynchronous refusal time to arrive, so the count below can show
    // that only one was reported.
    QTest::qWait(100);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], again);
}

} // namespace
} // namespace korvane
