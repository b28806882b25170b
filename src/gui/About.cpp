/*
 * Builds the About box in code and runs it modally. The constructor stacks the texts and links
 * beside the icon, and the links hold their own copies of the open callback, so how an address is
 * opened is left to the caller. ShowForm makes the box, blocks until it closes and then destroys
 * it.
 */
#include "gui/About.h"

#include "gui/LinkLabel.h"
#include "gui/PlainText.h"
#include "gui/ProgramIcon.h"
#include "gui/WindowTexts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int IconSize = 64;

// The callback and the target are captured by value, because a click comes long after these
// references have ended. The parent owns the label.
TLinkLabel* Link(const QString& caption, const QString& target, const TfmAbout::TOpen& open,
                 QWidget* parent)
{
    auto* label = new TLinkLabel(
        caption, [open, target] { open(target); }, parent);
    label->setToolTip(target);
    // The text takes the link colour of the label's own palette, so it suits the theme in force
    // when the box is built.
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, colors.color(QPalette::Link));
    label->setPalette(colors);
    return label;
}

} // namespace

// The caller has to fill CurrentYear, which defaults to 0 in TContents: 2008 and 0 would read
// "2008-0".
QString GetCopyright(int firstYear, int currentYear)
{
    const QString years = firstYear == currentYear ? QString::number(firstYear)
                                                   : u"%1-%2"_qs.arg(firstYear).arg(currentYear);
    return u"Copyright \u00a9 "_qs + years + u" Tamberlin"_qs;
}

TfmAbout::TfmAbout(const TContents& contents, TOpen open, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"fmAbout"_qs);
    setWindowTitle(WindowText(TWindowText::AboutCaption));
    auto* icon = new QLabel(this);
    icon->setObjectName(u"imIcon"_qs);
    icon->setPixmap(ProgramPixmap(IconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* name = PlainLabel(contents.ProductName, this);
    name->setObjectName(u"laProductName"_qs);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    auto* version = PlainLabel(WindowText(TWindowText::VersionPrefix) + contents.Version, this);
    version->setObjectName(u"laVersion"_qs);
    auto* www =
        Link(contents.HomePage, contents.HomePage + u"?version="_qs + contents.Version, open, this);
    www->setObjectName(u"www"_qs);
    auto* maker = Link(contents.MakerPage, contents.MakerPage, open, this);
    maker->setObjectName(u"laTamberlinURL"_qs);
    // This opens the maker's page too, but is made without Link, so it keeps the ordinary text
    // colour and has no tooltip.
    auto* notice = new TLinkLabel(
        GetCopyright(contents.FirstYear, contents.CurrentYear),
        [open, page = contents.MakerPage] { open(page); }, this);
    notice->setObjectName(u"laCopyright"_qs);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"btOK"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    for (QWidget* line : std::initializer_list<QWidget*>{name, version, www, maker})
        texts->addWidget(line);
    texts->addSpacing(8);
    texts->addWidget(notice);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setHorizontalSpacing(20);
    layout->addWidget(icon, 0, 0);
    layout->addLayout(texts, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // The dialog keeps to the size its layout asks for: longer texts widen it, and the user can't
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmAbout::ShowForm(QWidget* parent, const TContents& contents, TOpen open)
{
    TfmAbout about(contents, std::move(open), parent);
    about.exec();
}
