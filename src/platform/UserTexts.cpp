#include "platform/UserTexts.h"

#include <array>

namespace {

struct TEntry
{
    TUserText Text;
    QStringView Section;
    quint16 Number;
    QStringView English;
};

constexpr std::array<TEntry, 3> Table = {{
    {TUserText::CannotOpenFile, u"TfmMain", 10049,
     u"Cannot open the file. If you have it opened in Excel or other application, please close "
     u"it first and try again."},
    {TUserText::NoTransactions, u"TfmMain", 10027,
     u"The file is loaded, but no bank or credit card transactions are found."},
    {TUserText::CannotSave, u"TfmMain", 10063, u"Cannot save to this file"},
}};

std::array<QString, Table.size()>& Translated()
{
    static std::array<QString, Table.size()> texts;
    return texts;
}

} // namespace

QString UserText(TUserText text)
{
    const size_t index = size_t(text);
    Q_ASSERT(index < Table.size() && Table[index].Text == text);
    const QString& translated = Translated()[index];
    return translated.isEmpty() ? Table[index].English.toString() : translated;
}

bool SetUserText(QStringView section, quint16 number, const QString& value)
{
    for (size_t i = 0; i < Table.size(); ++i) {
        if (Table[i].Number == number
            && Table[i].Section.compare(section, Qt::CaseInsensitive) == 0) {
            Translated()[i] = value;
            return true;
        }
    }
    return false;
}

void ResetUserTexts()
{
    Translated().fill(QString());
}
