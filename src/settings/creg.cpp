// SPDX-License-Identifier: MIT
#include "settings/creg.h"

#include "settings/conversions.h"

namespace pictavo {

StoreValue::StoreValue(int number) : m_text(QString::number(number)) {}
StoreValue::StoreValue(qint64 number) : m_text(QString::number(number)) {}
StoreValue::StoreValue(double number) : m_text(numberText(number)) {}

void CReg::DeleteKey(const QString &key) {
    m_key = key;
    m_store->deleteKey(m_title, m_section, m_key);  // a missing key is no error here
}

void CReg::DelSection(const QString &section) {
    m_section = section;
    m_store->deleteSection(m_title, m_section);
}

QString CReg::GetKey() {
    m_setting = m_store->read(m_title, m_section, m_key);
    return m_setting;
}

QString CReg::GetKey(const StoreValue &key) {
    m_key = key.text();
    return GetKey();
}

void CReg::setKey(const QString &key) {
    m_key = key;
    m_setting = m_store->read(m_title, m_section, m_key);
}

bool CReg::SaveKey() {
    return m_store->write(m_title, m_section, m_key, m_setting);
}

bool CReg::SaveKey(const StoreValue &key) {
    m_key = key.text();
    return SaveKey();
}

bool CReg::SaveKey(const StoreValue &key, const StoreValue &result) {
    m_key = key.text();
    m_setting = result.text();
    return SaveKey();
}

namespace {
SettingsStore *regStore = nullptr;
}

CReg &Reg() {
    static IniSettingsStore iniStore;
    static CReg reg(regStore ? *regStore : iniStore);
    return reg;
}

void useStoreForReg(SettingsStore &store) {
    regStore = &store;
    Reg() = CReg(store);
}

}  // namespace pictavo
