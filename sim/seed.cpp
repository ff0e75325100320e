/*
 * Fills a database that has no operators, inside one transaction. It always adds three OFD records
 * and an administrator. The demo seed also adds a cash box, registered through
 * SimulateRegistration, and two cashiers bound to it.
 */
#include "sim/seed.h"

#include "core/datetime.h"
#include "sim/registration.h"

namespace tellary::sim {

namespace {

TOfdRecord Ofd(const char* uid, const char* name, const char* host, const char* prefix) {
    TOfdRecord o;
    o.uid = uid;
    o.name = name;
    o.host = host;
    o.port = 7777;
    o.vendorIdPrefix = prefix;
    o.consumerAddress = std::string("https://check.") + host + "/t";
    return o;
}

TKKMOperator Operator(std::int32_t id, const char* name, const std::string& pin,
                      TKKMOperatorRole role) {
    TKKMOperator op;
    op.id = id;
    op.name = name;
    op.access_pin = pin;
    op.role = role;
    op.owner_id = 1;
    return op;
}

// Fixed PINs make the training sandbox predictable; they only move aside for the admin's PIN.
std::string PinAvoiding(const char* preferred, const char* other, const std::string& taken) {
    // If the administrator's PIN is "2222", the senior cashier gets "2020" instead, so no two
    // seeded operators share a PIN.
    return taken == preferred ? other : preferred;
}

void SeedDemo(Store& store, const std::string& adminPin) {
    CashBox box;
    TKKMObject& k = box.record;
    k.ofd_id = 11545;
    k.ofd_token = 92837465;
    k.ofd_uid = "0C1D2E3F405162738495A6B7C8D9EAFB";
    k.local_name = "Касса №1 (зал)";
    // The "TLYNO" prefix and the ofd_uid above match the first OFD added in SeedDatabase.
    k.vendor_id = MakeVendorId("TLYNO", MakeDateTime(2024, 3, 1, 10, 0));
    k.owner_id = 1;
    k.vat_certificate = {"60001", "0123456", true};
    k.custom_data = json::Json{{"AdvertisingText", "Рахмет! Спасибо за покупку!"}};
    store.insertCashBox(box);
    // Registration is built only after the insert and saved by a separate update, because it reads
    // k.id as it stands after the insert.
    k.reg_info = SimulateRegistration(k);
    store.updateCashBox(box);

    TKKMOperator senior = Operator(2, "Айгерім Сәрсенова", PinAvoiding("2222", "2020", adminPin),
                                   TKKMOperatorRole::lrSeniorCashier);
    TKKMOperator cashier = Operator(3, "Дмитрий Ким", PinAvoiding("3333", "3030", adminPin),
                                    TKKMOperatorRole::lrCashier);
    // The bindings also use k.id from after the insert.
    senior.AddBinding(k.id);
    cashier.AddBinding(k.id);
    store.putOperator(senior);
    store.putOperator(cashier);
}

}  // namespace

bool SeedDatabase(Store& store, Seed seed, const std::string& adminPin) {
    Transaction tx(store.db());
    // Any existing operator marks the database as used. The function then returns before writing
    // anything or committing.
    if (store.operatorCount() > 0) return false;
    store.addOfd(Ofd("0C1D2E3F405162738495A6B7C8D9EAFB", "ОФД «Демо Север»", "north.ofd-demo.test",
                     "TLYNO"));
    store.addOfd(
        Ofd("5B8E2A9C61D347F0A1B2C3D4E5F60718", "ОФД «Демо Юг»", "south.ofd-demo.test", "TLYSO"));
    store.addOfd(Ofd(kSoftwareVpnOfdUid, "ОФД «Демо VPN»", "vpn.ofd-demo.test", "TLYVP"));
    // The administrator is always id 1, and every seeded operator's owner_id is 1.
    store.putOperator(Operator(1, "Администратор", adminPin, TKKMOperatorRole::lrAdministrator));
    if (seed == Seed::Demo) SeedDemo(store, adminPin);
    tx.commit();
    return true;
}

std::vector<TKKMOperator> DemoCashiers(Store& store) {
    std::vector<TKKMOperator> out;
    // Moves every operator that is not an administrator out of the list returned by operators(),
    // keeping their order.
    for (TKKMOperator& op : store.operators())
        if (op.role != TKKMOperatorRole::lrAdministrator) out.push_back(std::move(op));
    return out;
}

}  // namespace tellary::sim
