/*
 * Exercises the protocol helpers directly, with no port open. It covers hex digit parsing for
 * every char value, the checksum check on received hex frames, and appending a checksum to command
 * text. It also covers turning command text into bytes, along with the warnings logged on the way.
 * Finally it checks the model, baud and rate tables and the starting values of the shared globals.
 * Each `_data` slot builds rows that its companion slot fetches and checks with one call. In every
 * checksum row the check byte is FF minus the low byte of the sum of the bytes after the header.
 */
#include "devicetables.h"
#include "messagecapture.h"
#include "protocol.h"

#include <QtTest>

class TestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void hexDigitOfEveryCharacter();
    void frameCheck_data();
    void frameCheck();
    void appendCheckSum_data();
    void appendCheckSum();
    void cmdStrToByte_data();
    void cmdStrToByte();
    void deviceTables_data();
    void deviceTables();
    void familyMembershipAndStartValues();
};

// The frame check and the decoder share this one digit parser.
void TestProtocol::hexDigitOfEveryCharacter()
{
    const QByteArray lower("0123456789abcdef");
    const QByteArray upper("0123456789ABCDEF");
    for (int c = 0; c < 256; ++c) {
        // indexOf gives -1 for a character in neither string, so every non-hex value, NUL
        // included, must map to -1. Digits take their index from the lower-case string, and both
        // cases of a to f map to 10 to 15.
        const int expected = lower.contains(char(c)) ? lower.indexOf(char(c)) : upper.indexOf(char(c));
        QVERIFY2(Protocol::hexDigit(char(c)) == expected, qPrintable(QStringLiteral("character %1").arg(c)));
    }
}

void TestProtocol::frameCheck_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");

    // D2 + 04 = 0xD6 and FF - D6 = 29, so the check byte matches; the 5C header is left out of the
    // sum.
    QTest::newRow("short measurement 1234") << "5CD20429" << true;
    QTest::newRow("short measurement, last byte off") << "5CD2042A" << false;
    QTest::newRow("lower-case digits") << "5cd20429" << true;
    // Five bytes: 45 + 23 + 01 = 0x69 and FF - 69 = 96.
    QTest::newRow("long measurement 74565") << "5C45230196" << true;
    // Only the low byte of a sum above 255 counts.
    QTest::newRow("short measurement 65535, byte sum 510") << "5CFFFF01" << true;
    // 8B + 00 + E7 + 03 = 373 = 0x175; its low byte is 75, and FF - 75 = 8A.
    QTest::newRow("acknowledgement 8B, byte sum 373") << "5A8B00E7038A" << true;
    QTest::newRow("acknowledgement 86") << "5A8600000079" << true;
    QTest::newRow("acknowledgement, checksum off") << "5A8600000078" << false;
    // With nothing between header and check byte the sum is 0, so FF is required whatever the
    // header is, as the next row shows.
    QTest::newRow("two bytes, FF") << "5AFF" << true;
    QTest::newRow("two bytes, FF after another header") << "00FF" << true;
    QTest::newRow("two bytes, FE") << "5AFE" << false;
    // A dangling digit makes the frame invalid.
    QTest::newRow("three characters") << "5AF" << false;
    QTest::newRow("empty") << "" << false;
    // ZZ parses as 0. A sum of 01 needs FE and fails, while a sum of FF needs 00 and passes.
    QTest::newRow("non-hex checksum reads as 0") << "5C01ZZ" << false;
    QTest::newRow("non-hex checksum matches sum FF") << "5CFFZZ" << true;
}

void TestProtocol::frameCheck()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    QCOMPARE(Protocol::frameCheckValid(frame), valid);
}

void TestProtocol::appendCheckSum_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("withCheckSum");

    // Spaces are ignored and the first pair is the header, which is not summed. Here 06 + 02 + 60
    // + 00 = 0x68 and FF - 68 = 97, which is appended as two lower-case digits straight after the
    // text.
    QTest::newRow("baud rate 9600") << "5A 06 02 60 00 " << "5A 06 02 60 00 97";
    QTest::newRow("output rate 999, joined to the high byte") << "5A 0B 02 e7 03" << "5A 0B 02 e7 0308";
    QTest::newRow("trailing space kept") << "5A 06 02 00 09 " << "5A 06 02 00 09 ee";
    // With nothing after the header, or no text at all, the sum is 0 and ff is appended.
    QTest::newRow("header only") << "5A" << "5Aff";
    QTest::newRow("empty") << "" << "ff";
    QTest::newRow("leading zero") << "5A F7" << "5A F708";
    QTest::newRow("odd digit read alone") << "5A 0" << "5A 0ff";
    // A lone final digit counts as its own value: 01 + F = 0x10 and FF - 10 = EF, while a lone 0
    // adds nothing.
    QTest::newRow("odd digit F") << "5A 01 F" << "5A 01 Fef";
    // ZZ is skipped, so only 01 is summed and FE is appended.
    QTest::newRow("pair that does not parse adds nothing") << "5A ZZ 01" << "5A ZZ 01fe";
}

void TestProtocol::appendCheckSum()
{
    QFETCH(QString, command);
    QFETCH(QString, withCheckSum);
    QCOMPARE(Protocol::appendCheckSum(command), withCheckSum);
}

void TestProtocol::cmdStrToByte_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("warnings");

    // Exact text of the warning logged when a digit is left without a partner.
    const QString incomplete = QStringLiteral("CmdStrToByte Error: Incomplete byte sequence!");
    QTest::newRow("six bytes") << "5A 06 02 00 09 ee" << QByteArray::fromHex("5A06020009EE") << QStringList();
    QTest::newRow("output rate joined checksum") << "5A 0B 02 e7 0308" << QByteArray::fromHex("5A0B02E70308")
                                                 << QStringList();
    QTest::newRow("empty") << "" << QByteArray() << QStringList();
    // Spaces are dropped before pairing, so a string of only spaces gives no bytes and no warning.
    QTest::newRow("only spaces") << "   " << QByteArray() << QStringList();
    QTest::newRow("one digit") << "5" << QByteArray() << QStringList { incomplete };
    // Whole pairs before the dangling digit are still returned.
    QTest::newRow("odd length") << "5A0" << QByteArray::fromHex("5A") << QStringList { incomplete };
    // The pair that fails to parse ends the conversion; the bytes before it are kept and the pair
    // is quoted in the warning.
    QTest::newRow("invalid pair stops the conversion")
        << "5AZZ06" << QByteArray::fromHex("5A")
        << QStringList { QStringLiteral("CmdStrToByte Failed: Invalid hex value \"ZZ\"") };
}

void TestProtocol::cmdStrToByte()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, warnings);

    // Created before the call so that the warnings logged during it are collected.
    MessageCapture capture;
    QCOMPARE(Protocol::cmdStrToByte(command), bytes);
    QCOMPARE(capture.warnings(), warnings);
}

void TestProtocol::deviceTables_data()
{
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("entries");

    // Whole lists, so that a swapped or mistyped entry anywhere shows.
    QTest::newRow("modelList") << modelList
                               << QStringList { "KLR10", "KLR20", "KLR50", "KLVR50", "KLVR100",
                                                "KLVR200", "KLVR300", "KLVR600", "KLVR1500" };
    QTest::newRow("baudRateList") << baudRateList
                                  << QStringList { "9600", "19200", "38400", "115200",
                                                   "256000", "460800", "921600", "230400" };
    QTest::newRow("rateListKLR20") << rateListKLR20 << QStringList { "1", "10", "20", "50", "100", "200" };
    QTest::newRow("rateListKLR50") << rateListKLR50 << QStringList { "1", "10", "20", "50", "100" };
    QTest::newRow("klrModelList") << klrModelList << QStringList { "KLR10", "KLR20", "KLR50" };
    QTest::newRow("klvrModelList") << klvrModelList
                                   << QStringList { "KLVR50", "KLVR100", "KLVR200", "KLVR300", "KLVR600", "KLVR1500" };
    // This table is expected to be empty.
    QTest::newRow("unitDivideList") << unitDivideList << QStringList();
}

void TestProtocol::deviceTables()
{
    QFETCH(QStringList, table);
    QFETCH(QStringList, entries);
    QCOMPARE(table, entries);
}

void TestProtocol::familyMembershipAndStartValues()
{
    // Membership is an exact, case-sensitive match, and an empty string is not a member.
    QVERIFY(!klrModelList.contains(QStringLiteral("KLVR50")));
    QVERIFY(!klrModelList.contains(QString()));
    QVERIFY(!klrModelList.contains(QStringLiteral("klr10")));

    // No other slot here sets these globals, so they still hold the values the program starts
    // with.
    QVERIFY(currentModel().isEmpty());
    QVERIFY(saveFilePath().isEmpty());
    QVERIFY(isChinese.load());
    QCOMPARE(plotBatchSize.load(), 50);
    QCOMPARE(mcuClock, 1000000);
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
