/*
 * Runs one export from request to result: it finds the format's table entry, hands that entry's
 * writer the job, and turns the outcome into texts for the user. The presenter overload only looks
 * up the list and its columns, so both overloads share one path.
 */
#include "output/Export.h"

#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"

TExportResult ExportList(TParsedFilePresenter& presenter, const TExportRequest& request)
{
    return ExportList(presenter.List(request.Set), presenter.Columns(), request);
}

TExportResult ExportList(TItemListModel& list, const TColumnSets& columns,
                         const TExportRequest& request)
{
    const TExportFormatInfo& format = ExportFormatInfo(request.Format);
    Q_ASSERT(WritesList(format, request.Set));
    Q_ASSERT(format.Write); // a format drawn with QtGui is registered before it is asked for
    const TWriteOutcome outcome = format.Write({.List = list,
                                                .Set = request.Set,
                                                .Columns = columns,
                                                .Table = request.Table,
                                                .FileName = request.FileName});
    // Counts in a failed outcome are not reported, since they would describe a file that was not
    // written.
    if (!outcome.Written)
        return {.FileName = request.FileName, .Message = outcome.Failure};
    TExportResult result{.Written = true, .FileName = request.FileName};
    // Left-out accounts and undated rows may both occur, and each gets its own line. Fitted texts
    // go to Note instead, because their rows are in the file.
    QStringList leftOut;
    if (!outcome.AccountsLeftOut.isEmpty()) {
        leftOut << UserText(TUserText::InvestmentAccountsLeftOut)
                       .arg(outcome.AccountsLeftOut.join(u", "_qs));
    }
    if (outcome.UndatedLeftOut > 0)
        leftOut << UserText(TUserText::UndatedLeftOut).arg(outcome.UndatedLeftOut);
    result.LeftOut = leftOut.join(u'\n');
    if (outcome.TextsFitted > 0)
        result.Note = UserText(TUserText::TextsFitted).arg(outcome.TextsFitted);
    return result;
}
