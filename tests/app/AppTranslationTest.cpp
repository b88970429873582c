#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// A counted message as lupdate wrote it into the translation source.
struct CountedMessage
{
    QString context;
    QString source;
    bool finished = true;
    QStringList forms;
};

QList<CountedMessage> countedMessages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<CountedMessage> messages;
    QString context;
    bool counted = false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            counted = xml.attributes().value(QLatin1String("numerus")) == u"yes";
            if (counted)
                messages.append({context, {}, true, {}});
        } else if (!counted) {
            continue;
        } else if (name == u"source") {
            messages.last().source = xml.readElementText();
        } else if (name == u"translation") {
            messages.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
        } else if (name == u"numerusform") {
            messages.last().forms.append(xml.readElementText());
        }
    }
    return messages;
}

} // namespace

// The counted texts read through the translation that the application (and the test main)
// installs. A key the translation lacks is not caught by reading it: the fallback shows the key
// itself, so each row also asks the embedded translation on its own whether it knows the key.
TEST(AppTranslation, CountedKeysGiveTheSingularForOneAndThePluralForTwo)
{
    struct Case
    {
        const char *context;
        const char *key;
        bool known;
        QString one, two;
    };
    const Case cases[] = {
        {"ScratchpadHUDView", "%n character(s)", true, "1 character", "2 characters"},
        {"VariablePromptView", "Fill in %n value(s), then press %1 to paste.", true,
            "Fill in 1 value, then press %1 to paste.", "Fill in 2 values, then press %1 to paste."},
        {"VariablePromptView", "Fill in %n value(s), then press %1 to copy.", true,
            "Fill in 1 value, then press %1 to copy.", "Fill in 2 values, then press %1 to copy."},
        {"AppCoordinator", "Imported %n item(s) from the command line", true, "Imported 1 item from the command line",
            "Imported 2 items from the command line"},
        {"AppCoordinator", "Imported %n item(s). %1 could not be imported.", true,
            "Imported 1 item. %1 could not be imported.", "Imported 2 items. %1 could not be imported."},
        {"AppCoordinator", "%n pushed item(s) could not be imported", true, "1 pushed item could not be imported",
            "2 pushed items could not be imported"},
        // What a counted key that never reached the translation looks like.
        {"AppCoordinator", "%n forgotten item(s)", false, "1 forgotten item(s)", "2 forgotten item(s)"},
    };
    QTranslator embedded;
    ASSERT_TRUE(embedded.load(QStringLiteral(":/quorvelle/translations/quorvelle_en.qm")));
    for (const Case &c : cases) {
        const QString one = QCoreApplication::translate(c.context, c.key, nullptr, 1);
        const QString two = QCoreApplication::translate(c.context, c.key, nullptr, 2);
        EXPECT_EQ(one, c.one) << qPrintable(one);
        EXPECT_EQ(two, c.two) << qPrintable(two);
        EXPECT_EQ(!embedded.translate(c.context, c.key, nullptr, 1).isEmpty(), c.known) << c.key;
    }
}

// lupdate adds a new counted key with empty forms; until both English forms are written in, the
// program would show "1 item(s)".
TEST(AppTranslation, EveryCountedKeyHasItsTwoEnglishFormsFilledIn)
{
    const QString path
        = qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/resources/translations/quorvelle_en.ts");
    const QList<CountedMessage> messages = countedMessages(path);
    ASSERT_FALSE(messages.isEmpty()) << qPrintable(path);
    for (const CountedMessage &m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        EXPECT_TRUE(m.finished) << qPrintable(where);
        ASSERT_EQ(m.forms.size(), 2) << qPrintable(where);
        for (const QString &form : m.forms) {
            EXPECT_TRUE(form.contains(QLatin1String("%n"))) << qPrintable(where);
            EXPECT_FALSE(form.contains(QLatin1String("(s)"))) << qPrintable(where);
        }
        EXPECT_NE(m.forms.at(0), m.forms.at(1)) << qPrintable(where);
    }
}
