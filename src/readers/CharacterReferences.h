#pragma once

#include <QString>
#include <QStringView>

// Appends text to out with its character references decoded, once: the named ones of OFX
// files (&lt; &gt; &amp; &quot; &apos;, in any letter case, as SGML files write them too)
// and numeric ones (&#10; &#x41;). "&amp;lt;" becomes "&lt;": a text that holds a
// reference is written so. Whatever else starts with "&" stays as written ("AT&T",
// "&nbsp;", "&#0;", a reference without its ";"): banks write a bare "&" often enough.
void AppendDecodingReferences(QString& out, QStringView text);
