#pragma once

#include <QVariant>
#include <QVector>

class QWidget;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}

namespace fuel {

// The new-issue flag: 1 while a new issue is being entered. The issue list sets it to 1
// before it opens the entry for "Kayıt Ekle" (and leaves it 0 for "Düzenle" and
// "Kopyala"); "Yeni" on the entry sets it to 1; any close of the entry sets it back to 0.
// It decides whether the remembered defaults are applied when the entry shows and
// whether "Kaydet" remembers the issue's values as the next defaults.
inline int Form_Giris = 0;

// Opens the issue entry modally over the current row of ctx.dm.Tbl_Cikis as the list
// prepared it (a new row posted and back in edit, an issue in edit, or an unposted copy)
// and returns the IDs of the issues "Kaydet" committed: the one the window opened on and
// every one "Yeni" started. Empty after "İptal" or Esc.
QVector<QVariant> openIssueEntry(data::AppContext& ctx, QWidget* parent);

// The issue dataset (Tbl_Cikis) read again over the issue of the key alone; a null key
// reads no issue, ready for a new one.
void readIssueRow(db::Dataset& issues, const QVariant& key);
// "Kopyala": a new issue holding every value of the current one but the key, and
// started now (KAYITTARIHI) as any new issue is; not posted, and untouched until the user
// changes it.
void copyIssue(db::Dataset& issues);
// A new issue as "Kayıt Ekle" and "Yeni" start it: started now (KAYITTARIHI), dated
// today at the current hour and minute, posted inside the edit transaction and put back
// into edit.
void startNewIssue(db::Dataset& issues);

} // namespace fuel
