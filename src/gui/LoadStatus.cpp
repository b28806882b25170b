/*
 * Words the status bar's messages about loads and removals from the counts and reports in
 * TLoadResult. LoadStatus picks the form: several loaded files are summed by SumOfFiles, a single
 * one goes through FileLoadStatus, and with none loaded the results are searched from the back for
 * one that has something to say. The sentences come from WindowText and UserText, and nothing is
 * kept between calls.
 */
#include "gui/LoadStatus.h"

#include "gui/WindowTexts.h"
#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"
#include "presentation/LoadReportText.h"

#include <QFileInfo>

namespace {

using TOutcome = TLoadResult::TOutcome;

QString FileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Puts "; " between parts but not before the first; an empty part adds nothing, so a report's text
// can be passed unchecked.
void AddPart(QString& text, const QString& part)
{
    if (!part.isEmpty())
        text += (text.isEmpty() ? QString() : u"; "_qs) + part;
}

QString SumOfFiles(const std::vector<const TLoadResult*>& loaded)
{
    int transactions = 0;
    int repeated = 0;
    qsizetype changed = 0;
    for (const TLoadResult* result : loaded) {
        transactions += result->TransactionsAdded;
        repeated += result->Repeated;
        changed += qsizetype(result->Changed.size());
    }
    QString text =
        WindowText(TWindowText::LoadedFromFiles).arg(transactions).arg(qsizetype(loaded.size()));
    // A total of zero is not mentioned. Files that repeat 4, 0 and 6 transactions give one part
    // that says 10.
    if (repeated > 0)
        AddPart(text, WindowText(TWindowText::RepeatEarlier).arg(repeated));
    if (changed > 0)
        AddPart(text, WindowText(TWindowText::ChangedInLoad).arg(changed));
    // What a reader guessed, by its file.
    for (const TLoadResult* result : loaded) {
        if (const QString guessed = LoadReportText(result->Report); !guessed.isEmpty())
            AddPart(text, FileNameOf(result->FileName) + u": "_qs + guessed);
    }
    return text;
}

} // namespace

QString FileLoadStatus(const TLoadResult& result)
{
    QString text;
    if (result.Outcome == TOutcome::Loaded) {
        // The file name goes in last: a later arg would replace a "%1" that stands in the name
        // itself.
        text = WindowText(TWindowText::LoadedFrom)
                   .arg(result.TransactionsAdded)
                   .arg(FileNameOf(result.FileName));
        if (result.Repeated > 0)
            AddPart(text, WindowText(TWindowText::RepeatedInLoad).arg(result.Repeated));
        if (!result.Changed.empty())
            AddPart(text,
                    WindowText(TWindowText::ChangedInLoad).arg(qsizetype(result.Changed.size())));
    } else if (result.Outcome == TOutcome::NoTransactions) {
        text = UserText(TUserText::NoTransactions);
    } else {
        // Empty text for other outcomes lets LoadStatus search on; SayLoad tells of unreadable and
        // failed files in message boxes.
        return {};
    }
    AddPart(text, LoadReportText(result.Report));
    return text;
}

QString LoadStatus(const std::vector<TLoadResult>& results)
{
    // Points into results, so it must not outlive the caller's vector.
    std::vector<const TLoadResult*> loaded;
    for (const TLoadResult& result : results) {
        if (result.Outcome == TOutcome::Loaded)
            loaded.push_back(&result);
    }
    if (loaded.size() > 1)
        return SumOfFiles(loaded);
    if (loaded.size() == 1)
        return FileLoadStatus(*loaded.front());
    // None brought transactions: the last that was read says so.
    for (auto result = results.rbegin(); result != results.rend(); ++result) {
        if (const QString text = FileLoadStatus(*result); !text.isEmpty())
            return text;
    }
    return {};
}

QString TakenOutStatus(int transactions, const QString& fileName)
{
    return WindowText(TWindowText::TakenOutWith).arg(transactions).arg(FileNameOf(fileName));
}
