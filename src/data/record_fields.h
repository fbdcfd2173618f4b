#pragma once

template <class Record>
class FieldList;

// The field table of a record type whose rows are read by fields alone (see config_field.h). The record's
// header declares the specialisation, so that its table is known outside the reader's source:
//     template <> struct RecordFields<sBoxInfo> { static const FieldList<sBoxInfo> kList; };
// and its source defines `kList` from the table.
template <class Record>
struct RecordFields;
