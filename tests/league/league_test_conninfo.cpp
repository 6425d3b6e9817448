#include "league/ConnInfo.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace kf;

QString joined(const ConnInfo& info) {
    QStringList pairs;
    for (const auto& [key, value] : info.params)
        pairs << key + QLatin1Char('|') + value;
    return pairs.join(QLatin1Char(' '));
}

TEST(ConnInfoTest, TakesKeywordsAndUrisApartAsLibpqDoes) {
    const struct {
        const char* text;
        const char* params; // key|value, blank-separated; empty when refused
    } cases[] = {
        {"", ""},
        {"host=/tmp/x dbname=league", "host|/tmp/x dbname|league"},
        {"  user = ann   sslmode=require ", "user|ann sslmode|require"},
        {"password='it''s' x=1", ""},
        {"password='a \\'b\\' c' x=1", "password|a 'b' c x|1"},
        {"password=a\\ b", "password|a b"},
        {"host='/tmp/x", ""},
        {"host", ""},
        {"=x", ""},
        {"postgresql://ann:s%40cret@db.example.org:5433/league?sslmode=verify-full",
         "host|db.example.org dbname|league user|ann password|s@cret port|5433 "
         "sslmode|verify-full"},
        {"postgres://%2Ftmp%2Fx/league", "host|/tmp/x dbname|league"},
        {"postgresql://[::1]:6000", "host|::1 port|6000"},
        {"postgresql:///league?host=/tmp/x", "dbname|league host|/tmp/x"},
        {"postgresql://h/db?broken", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConnInfoParse parse = parseConnInfo(QString::fromUtf8(c.text));
        const bool wantsRefusal = QByteArray(c.params).isEmpty() && QByteArray(c.text) != "";
        ASSERT_EQ(!parse.info, wantsRefusal) << parse.reason.toStdString();
        if (parse.info) {
            EXPECT_EQ(joined(*parse.info), QString::fromUtf8(c.params));
        }
    }
}

} // namespace
