#pragma once

#include "rules.h"

#include <QTest>

Q_DECLARE_METATYPE(rules::LevelSetUp)

// The columns of a case of a game's set-up, for the core's rule and for the window that applies it: the level
// and the bonus given, then what the set-up gives.
inline void addLevelSetUpColumns()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<rules::LevelSetUp>("expected");
}
