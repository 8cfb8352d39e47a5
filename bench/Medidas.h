#pragma once
// The measures of the ADO layer against raw SQLite on the same file.

namespace bench {

class BaseBench;

void MideConsultas(const BaseBench& base);  // SELECTs of the program's kinds
void MideSaldos(const BaseBench& base);     // one article's balance in one warehouse
void MideRecorrido(const BaseBench& base);  // every article through a Recordset
void MideGrabacion(const BaseBench& base);  // the generic save of stock rows
void MideDisparadores();                    // what the balance triggers add to a save

}  // namespace bench
