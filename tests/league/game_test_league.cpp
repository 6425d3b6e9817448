#include "TestLeague.h"
#include "history/HistoryWindow.h"
#include "history/HistoryWriter.h"
#include "history/LeaguePage.h"
#include "league/LeagueVerifier.h"
#include "support/ModalAnswerer.h"
#include "support/PlayFolder.h"
#include "support/PointerEvents.h"
#include "window/LeagueDialog.h"
#include "window/LeagueSetting.h"
#include "window/MainDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using namespace kf;
using kf::test::ModalAnswerer;
using kf::test::PlayFolder;
using ::testing::HasSubstr;

constexpr int kWaitMs = 20000;

// One player's game: the window with a history of its own, playing in the league as the
// connection's role. No record file is written: each finished run shows the notice only.
struct Game {
    Game(const QString& historyPath, const QString& connInfo) {
        dialog.Create();
        dialog.useHistory(std::make_unique<HistoryWriter>(historyPath));
        dialog.m_bestTimeMs = 1;
        dialog.leagueLink().setConnection(connInfo);
    }
    // A run below the small test level's wall, slow enough for the league's speed limit.
    void finishRun(ModalAnswerer& answers) {
        answers.clickOk();
        QTest::mousePress(&dialog, Qt::LeftButton, {}, {15, 50});
        QTest::qWait(40);
        test::movePointer(&dialog, {60, 50}, true);
        QTest::qWait(40);
        test::movePointer(&dialog, {105, 50}, true);
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, {105, 50});
    }
    LeaguePage* openLeaguePage() {
        dialog.OnRunHistory();
        return static_cast<HistoryWindow*>(dialog.m_historyWindow)->leaguePage();
    }
    MainDialog dialog;
};

// One value of `sql` as the league's owner, on a connection of its own, so it outlives a stop
// of the server.
qint64 ownerCount(const TestLeague& league, const QString& sql) {
    const LeagueConnection owner(league.connInfo(QString::fromLatin1(PostgresServer::kOwner)));
    return owner.isOpen() ? valueOf(owner, sql).toLongLong() : -1;
}

void proveAll(const TestLeague& league) {
    const LeagueConnection verifier(league.connInfo(QStringLiteral("vera_g")));
    ASSERT_TRUE(verifier.isOpen()) << verifier.reason().toStdString();
    EXPECT_TRUE(LeagueVerifier(verifier.database()).provePending().failure.isEmpty());
}

// The whole way: a run finished in Anna's game reaches the league by way of her history, is
// proven and shows on the board of Ben's game, who races it; Ben's forged run is refused with
// its reason on his page; Anna's run made while the server is down waits in her history beyond
// her game's end and arrives from her next game, once.
TEST(LeagueGame, RunsReachTheBoardOnceAndWaitOutTheServer) {
    PlayFolder folder;
    folder.writeBitmap("Level_00_INTRO.bmp", test::smallTestLevel());
    const TestLeague league(QStringLiteral("game"),
                            {QStringLiteral("anna_g"), QStringLiteral("ben_g")},
                            {QStringLiteral("vera_g")});
    ASSERT_TRUE(league.error.isEmpty()) << league.error.toStdString();
    ModalAnswerer answers;
    const auto annas = [&] {
        return ownerCount(league, "SELECT count(*) FROM submissions WHERE player = 'anna_g'");
    };

    auto anna = std::make_unique<Game>(folder.file("anna.sqlite"), league.connInfo("anna_g"));
    anna->finishRun(answers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return annas() == 1; }, kWaitMs));
    proveAll(league);
    EXPECT_EQ(ownerCount(league, "SELECT count(*) FROM submissions WHERE state = 'confirmed'"), 1);

    Game ben(folder.file("ben.sqlite"), league.connInfo("ben_g"));
    LeaguePage* page = ben.openLeaguePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->board()->rowCount() == 1; }, kWaitMs));
    EXPECT_EQ(page->board()->item(0, 1)->text(), "anna_g");
    EXPECT_THAT(page->text().toStdString(), HasSubstr("You play as ben_g and have no confirmed"));
    page->raceLeaderButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ben.dialog.m_ghosts.shared.size() == 1; }, kWaitMs));
    EXPECT_EQ(ben.dialog.m_ghosts.shared.first().player, "anna_g");

    {
        const LeagueConnection forger(league.connInfo("ben_g"));
        LeagueRun forged{"Level_00_INTRO.bmp",
                         folder.readBytes("Level_00_INTRO.bmp"),
                         100,
                         QDateTime::currentDateTimeUtc(),
                         {},
                         {}};
        forged.path.append({5, 10}, 0);
        forged.path.append({95, 10}, 100); // straight through the wall at x = 50
        ASSERT_NE(submitRun(forger.database(), forged).id, 0);
    }
    proveAll(league);
    ben.dialog.refreshLeaguePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->text().contains("Refused: "); }, kWaitMs));
    EXPECT_THAT(page->text().toStdString(), HasSubstr("1 run was refused"));

    ASSERT_EQ(PostgresServer::shared().stop(), QString());
    anna->finishRun(answers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !anna->dialog.m_league->waitingReason().isEmpty(); },
                                kWaitMs));
    anna.reset();
    ASSERT_EQ(PostgresServer::shared().start(), QString());
    Game annaAgain(folder.file("anna.sqlite"), league.connInfo("anna_g"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return annas() == 2; }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(annas(), 2);
    EXPECT_EQ(answers.unexpected(), 0);
}

// What League… keeps: a string libpq reads and that holds no password; Try says under which
// name the league knows the player.
TEST(LeagueGame, TheDialogTriesAConnectionAndKeepsNoPassword) {
    const struct {
        const char* connInfo;
        const char* refusal; // empty: kept
    } cases[] = {
        {"", ""},
        {"host=/run/league dbname=league user=anna", ""},
        {"host=league user=anna password=secret", "Leave the password out"},
        {"postgresql://anna:secret@league/league", "Leave the password out"},
        {"host='league", "The game cannot use this connection"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(leagueSettingRefusal(c.connInfo).toStdString(), HasSubstr(c.refusal))
            << c.connInfo;

    PlayFolder folder;
    folder.writeBitmap("Level_00_INTRO.bmp", test::smallTestLevel());
    const TestLeague league(QStringLiteral("dialog"), {QStringLiteral("cleo_g")});
    ASSERT_TRUE(league.error.isEmpty()) << league.error.toStdString();
    MainDialog game;
    game.Create();
    game.useHistory(std::make_unique<HistoryWriter>(folder.file("history.sqlite")));
    LeagueDialog dialog(game.leagueLink(), {}, &game);
    dialog.connectionEdit()->setText(league.connInfo("cleo_g"));
    dialog.tryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.tryButton()->isEnabled(); }, kWaitMs));
    EXPECT_EQ(dialog.resultText(), "Connected to the league as cleo_g.");
    dialog.connectionEdit()->setText(league.connInfo("cleo_g") + " password=secret");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_THAT(dialog.resultText().toStdString(), HasSubstr("Leave the password out"));
}

} // namespace
