#include "gui/MainServices.h"

#include "gui/About.h"
#include "gui/MainFileNames.h"
#include "gui/WindowTexts.h"
#include "gui/SelfTranslate.h"
#include "gui/ShellServices.h"
#include "platform/Clock.h"
#include "platform/SystemUtils.h"
#include "platform/TickCount.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Qt's own dialog, so that extensions match in any letter case on every desktop.
void Prepare(QFileDialog& dialog, const TFileDialogRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilter(request.Filter);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    const QFileInfo proposed(request.FileName);
    if (!request.FileName.isEmpty() && proposed.absoluteDir().exists())
        dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
}

// Qt's dialog passes over a typed name that it cannot find, and while files are selected in
// its list it returns those alone: a name typed among others then went missing without a
// word. Every name in its file box comes back (with the default suffix where the dialog
// added it), so that the window can say which of them it could not load.
QStringList ShowOpenDialog(QWidget* parent, const TFileDialogRequest& request)
{
    QFileDialog dialog(parent, request.Title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    Prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList files = dialog.selectedFiles();
    const auto* box = dialog.findChild<QLineEdit*>(u"fileNameEdit"_qs);
    if (!box)
        return files;
    for (const QString& name : TypedFileNames(box->text(), dialog.directory().absolutePath())) {
        if (!files.contains(name) && !files.contains(name + u'.' + dialog.defaultSuffix()))
            files.append(name);
    }
    return files;
}

QString ShowSaveDialog(QWidget* parent, const TFileDialogRequest& request)
{
    QFileDialog dialog(parent, request.Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    Prepare(dialog, request);
    // With several file types offered, a name typed without extension takes the chosen one's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         const QStringList extensions = FilterExtensions(filter);
                         if (!extensions.isEmpty())
                             dialog.setDefaultSuffix(extensions.first());
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString typed = dialog.selectedFiles().first();
    const QString name = NameForFileType(typed, dialog.selectedNameFilter(), request.Filter);
    // The dialog asked before replacing the name typed, not the one it became.
    if (name != typed && QFileInfo::exists(name)
        && ShowMessageBox(WindowText(TWindowText::ReplaceFile).arg(QFileInfo(name).fileName()),
                          MB_YESNO | MB_ICONWARNING)
               != IDYES)
        return {};
    return name;
}

} // namespace

TWindowServices TWindowServices::Desktop(const TProductInfo& product)
{
    TWindowServices services;
    services.OpenFiles = ShowOpenDialog;
    services.SaveFile = ShowSaveDialog;
    services.About = [product](QWidget* parent) {
        TfmAbout::ShowForm(parent,
                           {.ProductName = u"Ravelle"_qs,
                            .Version = product.Version,
                            .HomePage = product.HomePage,
                            .MakerPage = product.MakerPage,
                            .CurrentYear = TClock::Today().year()},
                           OpenURLInBrowser);
    };
    services.EditTranslation = [product](QWidget* parent, const QString& language) {
        return TfmSelfTranslate::ShowSelfTranslate(language, u"Ravelle"_qs, product.Version,
                                                   product.HomePage, parent);
    };
    services.Open = ShellOpen;
    services.Beep = QApplication::beep;
    services.Ticks = GetTickCount32;
    return services;
}
