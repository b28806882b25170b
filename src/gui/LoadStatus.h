#pragma once

#include <QString>

#include <vector>

struct TLoadResult;

// What the status bar says of a load: of one file, what it brought and what its reader
// guessed; of several, their sum ("48 transactions from 6 files; 10 repeat earlier ones").
// Empty when no file was read.
QString FileLoadStatus(const TLoadResult& result);
QString LoadStatus(const std::vector<TLoadResult>& results);
// What an undo or a file taken out took out of the table.
QString TakenOutStatus(int transactions, const QString& fileName);
