#pragma once

// A date is a day number counted from 30 December 1899 (day 0), the fraction being the
// time of day; 0 means "no date".
using TDate = double;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// False when the parts do not form a date between the years 1 and 9999.
bool TryEncodeDate(int year, int month, int day, TDate& result);
// For days before day 0 the time is taken off, as it is for every such day number.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                       int millisecond, TDate& result);
void DecodeDate(TDate date, int& year, int& month, int& day);
