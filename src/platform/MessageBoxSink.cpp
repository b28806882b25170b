/*
 * Sends each message box to one replaceable function, which starts out as the standard-error one.
 * That one shows nothing to press, so its answer is worked out from the flags alone.
 */
#include "platform/MessageBoxSink.h"

#include <cstdio>

namespace {

int StandardErrorMessageBox(const QString& text, int flags, const QString& caption)
{
    const QString line = caption.isEmpty() ? text : caption + u": "_qs + text;
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    return MessageBoxDefaultButton(flags);
}

TMessageBoxSink& CurrentSink()
{
    static TMessageBoxSink sink = StandardErrorMessageBox;
    return sink;
}

} // namespace

QList<int> MessageBoxButtons(int flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    // Takes MB_OK and unknown types alike, so the list is never empty and MessageBoxDefaultButton
    // may call first() on it.
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultButton(int flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    // With both default flags set, the third button wins. MB_YESNO with MB_DEFBUTTON2 gives index
    // 1, IDNO.
    const qsizetype index = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the last button falls back to the first, as the system box does.
    return buttons.value(index, buttons.first());
}

void SetMessageBoxSink(TMessageBoxSink sink)
{
    // An empty std::function would throw when called, so it is never stored.
    CurrentSink() = sink ? std::move(sink) : StandardErrorMessageBox;
}

int SendToMessageBoxSink(const QString& text, int flags, const QString& caption)
{
    return CurrentSink()(text, flags, caption);
}
