#pragma once
// The focus file that walks on a real display read to know where the keys are
// (KV_FOCUS_FILE): one line, written whole under another name and renamed over
// the file, so a walk never reads it empty or half written.
#include <QFile>
#include <QString>

#include <cstdio>

namespace desktop {

inline void WriteFocusLine(const QString& line) {
    static const QString file = qEnvironmentVariable("KV_FOCUS_FILE");
    if (file.isEmpty()) return;
    const QString next = file + QStringLiteral(".next");
    {
        QFile out(next);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        if (out.write((line + '\n').toUtf8()) < 0) return;
    }
    std::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData());
}

// Whether a focus file is asked for.
inline bool FocusFileWanted() { return !qEnvironmentVariableIsEmpty("KV_FOCUS_FILE"); }

}  // namespace desktop
