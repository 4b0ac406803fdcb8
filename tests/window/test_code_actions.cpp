// What a user does with the shown config code: export it through the file
// dialog, print, copy, show it large, and the summary printed under it. Only
// a usable code can be taken anywhere.
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/dialog_folder.h"
#include "support/form_setup.h"
#include "support/message_box_answerer.h"
#include "support/shown_code.h"
#include "support/when_open.h"
#include "tools/qrread/qr_reader.h"
#include "window/code_actions.h"
#include "window/code_zoom_view.h"

Q_IMPORT_PLUGIN(PrintPlugin)

namespace {

const QString kNewPassword = QStringLiteral("New-pass-0123456");
const QStringList kPasswordChange = {"changepwcheck", "newpw=" + kNewPassword, "confimpw=" + kNewPassword};

// The window, active, with the form filled by fillForm's steps; generate()
// clicks the button as a user does.
struct Window
{
    explicit Window(const QStringList &steps = {})
    {
        w.show();
        QApplication::setActiveWindow(&w);
        fillForm(w, QStringList{"manpw=Tarvo-0123456789"} + steps);
    }
    void generate() { QTest::mouseClick(formChild<QPushButton>(w, "pushButton"), Qt::LeftButton); }
    CodeActions &actions() { return *formChild<CodeActions>(w, "codeActions"); }
    QLabel *label() { return formChild<QLabel>(w, "label"); }
    int enabledActions()
    {
        int enabled = 0;
        for (const char *name : {"exportCode", "printCode", "copyCode", "zoomCode"})
            enabled += formChild<QAction>(w, name)->isEnabled();
        return enabled;
    }

    MessageBoxAnswerer answerer;
    Widget w;
};

CodeZoomView *shownZoomView()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *view = qobject_cast<CodeZoomView *>(top); view && view->isVisible())
            return view;
    return nullptr;
}

} // namespace

class CodeActionsTest : public QObject
{
    Q_OBJECT

private slots:
    // The folder an export remembers goes to settings of the test's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // None before a code, all after one; none once it is stale, also after
    // a refused build or a text too long for a code; all with the next code.
    void actionsOpenOnlyForAUsableCode()
    {
        Window window;
        QCOMPARE(window.enabledActions(), 0);
        QTest::mouseDClick(window.label(), Qt::LeftButton);
        QVERIFY(!shownZoomView());
        window.generate();
        QCOMPARE(window.enabledActions(), 4);
        QVERIFY(!shownCodeText(window.w).isEmpty());

        window.actions().markStale();
        fillForm(window.w, {"manpw=short"});
        window.generate();
        // The longest affixes the rules allow, written once for each of five channels.
        fillForm(window.w,
                 {"manpw=Tarvo-0123456789", "linePrefix=" + QString(199, 'x'), "lineSuffix=" + QString(199, 'x'),
                  "+serialOut", "+ttlOut", "+wifiOut", "+weigenOut"});
        window.generate();
        QCOMPARE(window.enabledActions(), 0);
        QVERIFY(shownCodeText(window.w).isNull());
        QCOMPARE(window.answerer.seen().size(), 3); // the refusal, its failure box, too long
        fillForm(window.w, {"linePrefix=second", "lineSuffix=", "!serialOut", "!ttlOut", "!wifiOut", "!weigenOut",
                            "keyboardOut"});
        window.generate();
        QCOMPARE(window.enabledActions(), 4);
        QVERIFY(shownCodeText(window.w).contains("prefix='second'"));
    }

    void summaryOfTheShownCode_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("summary");
        QTest::newRow("start state") << QStringList()
                                     << QStringList{"读头系列：ZB系列", "输出方式：USB键盘", "工作模式：普通"};
        QTest::newRow("serial, KS series in development mode")
            << QStringList{"!tarvo_ZB", "tarvo_KS", "developmode", "serialOut", "baudRate=9600"}
            << QStringList{"读头系列：KS系列", "输出方式：RS485/232，9600-8-N-1", "工作模式：开发"};
        QTest::newRow("Wi-Fi to a TCP server")
            << QStringList{"wifiOut", "wifiname=办公室", "wifipasswd=wifi-secret-1", "tcpaddr=192.168.10.25",
                           "tcpport=9000"}
            << QStringList{"读头系列：ZB系列", "输出方式：WIFI，网络 办公室，TCP，192.168.10.25:9000",
                           "工作模式：普通"};
        QTest::newRow("static Ethernet to an HTTP server")
            << QStringList{"ethernetOut", "jtip", "ip_address=10.0.0.7", "wiredhttp",
                           "httpaddr=http://10.0.0.1/scan"}
            << QStringList{"读头系列：ZB系列", "输出方式：以太网，静态IP，10.0.0.7，HTTP，http://10.0.0.1/scan",
                           "工作模式：普通"};
        QTest::newRow("HTTP address with a password in it")
            << QStringList{"ethernetOut", "wiredhttp", "httpaddr=http://scan:s3cret@10.0.0.1/scan"}
            << QStringList{"读头系列：ZB系列", "输出方式：以太网，HTTP，http://scan@10.0.0.1/scan",
                           "工作模式：普通"};
        QTest::newRow("HTTP address without a scheme, password as a parameter")
            << QStringList{"ethernetOut", "wiredhttp", "httpaddr=scan:s3cret@10.0.0.1/scan?pwd=s3cret"}
            << QStringList{"读头系列：ZB系列", "输出方式：以太网，HTTP，scan@10.0.0.1/scan?pwd=***",
                           "工作模式：普通"};
        QTest::newRow("Wiegand 34 with a new password")
            << QStringList{"weigenOut", "vg34"} + kPasswordChange
            << QStringList{"读头系列：ZB系列", "输出方式：韦根，韦根34", "工作模式：普通", "包含新的配置密码"};
    }

    void summaryOfTheShownCode()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, summary);
        Window window(steps);
        window.generate();
        QVERIFY2(window.answerer.seen().isEmpty(), qPrintable(window.answerer.summary().join('\n')));
        QCOMPARE(shownSheetLines(window.w),
                 summary + QStringList{"生成日期：" + QDate::currentDate().toString(Qt::ISODate)});
    }

    // Ctrl+E and a name typed into the dialog: the file takes the format of
    // its suffix, PNG without one.
    void exportThroughTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("no suffix") << "code"
                                   << "code.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "code.svg"
                             << "code.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "code.PDF"
                             << "code.PDF" << QByteArray("%PDF");
    }

    void exportThroughTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, head);
        QTemporaryDir dir;
        Window window;
        window.generate();
        whenOpen<QFileDialog>([&](QFileDialog *dialog) {
            dialog->setDirectory(dir.path());
            dialog->selectFile(typed);
            static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        });
        QTest::keyClick(&window.w, Qt::Key_E, Qt::ControlModifier);
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(head));
        // It says where it wrote, and the next dialog starts there.
        QCOMPARE(window.answerer.seen().size(), 1);
        QVERIFY(window.answerer.seen().first().text.contains(QDir::toNativeSeparators(file.fileName())));
        QCOMPARE(dialogFolder(), dir.path());
        window.answerer.clear();

        // Ctrl+P opens the print dialog; a cancel prints nothing and says nothing.
        QApplication::setActiveWindow(&window.w); // back from the file dialog
        bool printDialog = false;
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            printDialog = true;
            dialog->reject();
        });
        QTest::keyClick(&window.w, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(printDialog);
        QVERIFY(window.answerer.seen().isEmpty());
    }

    // The picture always; the text of a code that changes the password only
    // when the user confirms.
    void copiesPictureAndText_data()
    {
        QTest::addColumn<bool>("newPassword");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("textCopied");
        QTest::newRow("no new password") << false << int(MessageBoxAnswerer::Ok) << true;
        QTest::newRow("new password, declined") << true << int(MessageBoxAnswerer::No) << false;
        QTest::newRow("new password, confirmed") << true << int(MessageBoxAnswerer::Yes) << true;
    }

    void copiesPictureAndText()
    {
        QFETCH(bool, newPassword);
        QFETCH(int, reply);
        QFETCH(bool, textCopied);
        Window window(newPassword ? kPasswordChange : QStringList());
        window.generate();
        QApplication::clipboard()->clear();
        window.answerer.queue(MessageBoxAnswerer::Reply(reply));
        QTest::keyClick(&window.w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

        const QMimeData *copied = QApplication::clipboard()->mimeData();
        const QString text = QString::fromUtf8(shownCodeText(window.w));
        QCOMPARE(readQrCode(qvariant_cast<QImage>(copied->imageData())), text.toUtf8());
        QCOMPARE(copied->text(), textCopied ? text : QString());
        QCOMPARE(window.answerer.seen().size(), newPassword ? 1 : 0);
    }

    // A double-click shows the code alone and large with its own quiet
    // zone; Escape or a click closes it.
    void zoomsAndCloses_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("click") << false;
    }

    void zoomsAndCloses()
    {
        QFETCH(bool, byEscape);
        Window window;
        window.generate();
        QTest::mouseDClick(window.label(), Qt::LeftButton);
        CodeZoomView *view = shownZoomView();
        QVERIFY(view);
        QVERIFY(view->width() > window.label()->width());
        QCOMPARE(readQrCode(view->grab().toImage(), 0), shownCodeText(window.w));
        if (byEscape)
            QTest::keyClick(view, Qt::Key_Escape);
        else
            QTest::mouseClick(view, Qt::LeftButton);
        QTRY_VERIFY(!shownZoomView());
    }
};

QTEST_MAIN(CodeActionsTest)
#include "test_code_actions.moc"
