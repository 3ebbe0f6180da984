-- Сепрана database. Text columns compare without regard to letter case
-- (JETTEXT is registered by the program on every connection), counters only
-- grow, date-times are stored as 'yyyy-MM-dd HH:mm:ss' local time.
-- Statements are separated by a line holding only ";".
-- Money in Позиции is in kopecks and quantities in thousandths, as whole
-- numbers: exact on every back end.

CREATE TABLE Статусы (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Название VARCHAR(255) COLLATE JETTEXT
)
;
CREATE TABLE Пользователи (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ФИО VARCHAR(50) COLLATE JETTEXT,
    Логин VARCHAR(50) COLLATE JETTEXT,
    Пароль VARCHAR(255),
    Статус_ID INTEGER DEFAULT 0
)
;
CREATE TABLE Группы (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Наименование VARCHAR(255) COLLATE JETTEXT
)
;
CREATE TABLE Фирмы (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Firm VARCHAR(50) COLLATE JETTEXT,
    WithoutNDS BOOLEAN DEFAULT FALSE,
    FirmFullName VARCHAR(255) COLLATE JETTEXT,
    Address VARCHAR(255) COLLATE JETTEXT,
    FaktAddress VARCHAR(255) COLLATE JETTEXT,
    PostAddress VARCHAR(255) COLLATE JETTEXT,
    ClientDirector VARCHAR(255) COLLATE JETTEXT,
    ClientBasis VARCHAR(255) COLLATE JETTEXT,
    DirMark VARCHAR(50) COLLATE JETTEXT,
    BuhMark VARCHAR(50) COLLATE JETTEXT,
    INNKPP VARCHAR(50) COLLATE JETTEXT,
    City VARCHAR(50) COLLATE JETTEXT,
    OGRN VARCHAR(255) COLLATE JETTEXT,
    OKATO VARCHAR(255) COLLATE JETTEXT,
    OKPO VARCHAR(255) COLLATE JETTEXT,
    Phone VARCHAR(50) COLLATE JETTEXT,
    Fax VARCHAR(50) COLLATE JETTEXT,
    EMAIL VARCHAR(50) COLLATE JETTEXT,
    BankAccount VARCHAR(255) COLLATE JETTEXT,
    BankName VARCHAR(255) COLLATE JETTEXT,
    CorAccount VARCHAR(255) COLLATE JETTEXT,
    BIK VARCHAR(255) COLLATE JETTEXT,
    MainFirm BOOLEAN DEFAULT FALSE,
    Active BOOLEAN DEFAULT TRUE,
    СтавкаНДС INTEGER,
    ДатаЕГРИП VARCHAR(10) COLLATE JETTEXT,
    СвидСерия VARCHAR(20) COLLATE JETTEXT,
    СвидНомер VARCHAR(50) COLLATE JETTEXT,
    СвидДата VARCHAR(10) COLLATE JETTEXT,
    ДоверенностьНомер VARCHAR(50) COLLATE JETTEXT,
    ДоверенностьДата VARCHAR(10) COLLATE JETTEXT,
    ПолПодписанта VARCHAR(1) COLLATE JETTEXT
)
;
CREATE TABLE Клиенты (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Организация VARCHAR(50) COLLATE JETTEXT,
    ПолноеНаим VARCHAR(255) COLLATE JETTEXT,
    Группа_ID INTEGER DEFAULT 0,
    КлтТел VARCHAR(50) COLLATE JETTEXT,
    КлтФакс VARCHAR(50) COLLATE JETTEXT,
    EMAIL VARCHAR(50) COLLATE JETTEXT,
    Контакты TEXT COLLATE JETTEXT,
    ИННКПП VARCHAR(50) COLLATE JETTEXT,
    ОГРН VARCHAR(255) COLLATE JETTEXT,
    ОКАТО VARCHAR(255) COLLATE JETTEXT,
    ОКПО VARCHAR(255) COLLATE JETTEXT,
    Адрес VARCHAR(255) COLLATE JETTEXT,
    ФактАдрес VARCHAR(255) COLLATE JETTEXT,
    ПочтАдрес VARCHAR(255) COLLATE JETTEXT,
    РС VARCHAR(255) COLLATE JETTEXT,
    Банк VARCHAR(255) COLLATE JETTEXT,
    КС VARCHAR(255) COLLATE JETTEXT,
    БИК VARCHAR(255) COLLATE JETTEXT,
    ВЛице VARCHAR(255) COLLATE JETTEXT,
    НаОсновании VARCHAR(255) COLLATE JETTEXT,
    Подпись VARCHAR(50) COLLATE JETTEXT,
    Активно BOOLEAN DEFAULT TRUE,
    ДатаЕГРИП VARCHAR(10) COLLATE JETTEXT,
    СвидСерия VARCHAR(20) COLLATE JETTEXT,
    СвидНомер VARCHAR(50) COLLATE JETTEXT,
    СвидДата VARCHAR(10) COLLATE JETTEXT,
    ДоверенностьНомер VARCHAR(50) COLLATE JETTEXT,
    ДоверенностьДата VARCHAR(10) COLLATE JETTEXT,
    ПолПодписанта VARCHAR(1) COLLATE JETTEXT
)
;
CREATE TABLE Шаблоны (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Шаблон VARCHAR(255) COLLATE JETTEXT,
    Бланк BLOB,
    Описание VARCHAR(255) COLLATE JETTEXT,
    ЦеныСНДС BOOLEAN DEFAULT TRUE
)
;
CREATE TABLE Переменные (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Шаблон_ID INTEGER,
    VarName VARCHAR(255) COLLATE JETTEXT,
    VarCode VARCHAR(255) COLLATE JETTEXT,
    ValuesList TEXT COLLATE JETTEXT
)
;
CREATE TABLE Контракты (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Фирма_ID INTEGER,
    Клиент_ID INTEGER,
    Шаблон_ID INTEGER,
    НомерДок INTEGER,
    ДатаДок DATETIME,
    СуммаДок DOUBLE,
    Автор_ID INTEGER,
    Создан DATETIME DEFAULT (datetime('now', 'localtime'))
)
;
CREATE TABLE Значения (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Контракт_ID INTEGER,
    Переменная_ID INTEGER,
    Значение TEXT COLLATE JETTEXT
)
;
CREATE TABLE Документы (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Контракт_ID INTEGER,
    Формат VARCHAR(10),
    Время DATETIME,
    Пользователь VARCHAR(255) COLLATE JETTEXT,
    Размер INTEGER,
    SHA256 VARCHAR(64),
    Данные BLOB
)
;
-- The Bank of Russia's БИК directory as last imported: one row per БИК,
-- replaced whole by every import. Закрыт marks a participant the directory
-- lists as excluded.
CREATE TABLE Банки (
    БИК VARCHAR(9) PRIMARY KEY,
    Наименование VARCHAR(255),
    ТипПункта VARCHAR(50),
    Пункт VARCHAR(255),
    КС VARCHAR(20),
    Закрыт BOOLEAN DEFAULT FALSE
)
;
CREATE TABLE Позиции (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Контракт_ID INTEGER,
    НомерСтроки INTEGER,
    Наименование VARCHAR(255) COLLATE JETTEXT,
    ЕдИзм VARCHAR(50) COLLATE JETTEXT,
    Количество BIGINT,
    Цена BIGINT,
    СтавкаНДС INTEGER,
    Сумма BIGINT,
    НДС BIGINT
)
;
CREATE INDEX Контракты_Фирма ON Контракты (Фирма_ID)
;
CREATE INDEX Контракты_Клиент ON Контракты (Клиент_ID)
;
CREATE INDEX Контракты_Шаблон ON Контракты (Шаблон_ID)
;
CREATE INDEX Контракты_Автор ON Контракты (Автор_ID)
;
CREATE INDEX Значения_Контракт ON Значения (Контракт_ID, Переменная_ID)
;
CREATE INDEX Документы_Контракт ON Документы (Контракт_ID)
;
CREATE INDEX Позиции_Контракт ON Позиции (Контракт_ID, НомерСтроки)
;
CREATE INDEX Переменные_Шаблон ON Переменные (Шаблон_ID)
;
CREATE INDEX Клиенты_Группа ON Клиенты (Группа_ID)
;
CREATE INDEX Клиенты_Организация ON Клиенты (Организация)
;
CREATE INDEX Фирмы_Firm ON Фирмы (Firm)
;
CREATE INDEX Шаблоны_Шаблон ON Шаблоны (Шаблон)
;
CREATE INDEX Пользователи_Логин ON Пользователи (Логин)
;
CREATE TABLE Демонстрация (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Пояснение TEXT
)
;
INSERT INTO Статусы (ID, Название) VALUES (1, 'Администратор')
;
INSERT INTO Статусы (ID, Название) VALUES (2, 'Пользователь')
;
PRAGMA user_version = 3
;
