#pragma once

#include "support/FileBytes.h"

#include <QByteArray>
#include <QString>
#include <QTest>

// A byte-exact fixture of tests/data: what a writer is expected to write, kept in the source
// tree. Run with RAVELLE_UPDATE_FIXTURES=1 (scripts/update-fixtures.sh), a test writes what
// it got in place of the fixture instead, so that a deliberate change of the output is made
// once and reviewed in the diff.
#define COMPARE_WITH_FIXTURE(actual, fixtureName)                                                  \
    do {                                                                                           \
        const QString fixturePath_ = QStringLiteral(RAVELLE_TEST_DATA "/") + (fixtureName);        \
        if (qEnvironmentVariableIsSet("RAVELLE_UPDATE_FIXTURES"))                                  \
            WriteFileBytes(fixturePath_, (actual));                                                \
        else                                                                                       \
            QCOMPARE((actual), FileBytes(fixturePath_));                                           \
    } while (false)
