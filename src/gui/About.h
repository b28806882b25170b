#pragma once

#include <QDialog>

#include <functional>

// The notice of the maker: "Copyright © 2008-2026 Tamberlin", or one year alone when both
// are the same.
QString GetCopyright(int firstYear, int currentYear);

// The About box: the program's icon, name and version, the product's and the maker's home
// pages as links, and the maker's notice.
class TfmAbout : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FirstYear = 2008;

    struct TContents
    {
        QString ProductName;
        QString Version;
        QString HomePage;
        QString MakerPage;
        int FirstYear = TfmAbout::FirstYear;
        int CurrentYear = 0;
    };
    using TOpen = std::function<void(const QString& address)>;

    TfmAbout(const TContents& contents, TOpen open, QWidget* parent = nullptr);

    // Shows the box modally; links open with open.
    static void ShowForm(QWidget* parent, const TContents& contents, TOpen open);
};
