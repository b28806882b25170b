#pragma once

#include <QString>

// One entry of a QIF category list. Belongs to whoever receives it from the reader.
class TParsedCategory
{
public:
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& value) { FDescription = value; }
    // "E" for an expense category, "I" for income.
    const QString& CategoryType() const { return FCategoryType; }
    void SetCategoryType(const QString& value) { FCategoryType = value; }
    bool Tax() const { return FTax; }
    void SetTax(bool value) { FTax = value; }
    double Budget() const { return FBudget; }
    void SetBudget(double value) { FBudget = value; }
    const QString& TaxSchedule() const { return FTaxSchedue; }
    void SetTaxSchedule(const QString& value) { FTaxSchedue = value; }
    int Row() const { return FRow; }
    void SetRow(int value) { FRow = value; }

private:
    QString FName;
    QString FDescription;
    QString FCategoryType = u"E"_qs;
    bool FTax = false;
    double FBudget = 0;
    QString FTaxSchedue;
    int FRow = 0;
};
