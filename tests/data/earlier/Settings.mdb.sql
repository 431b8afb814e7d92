-- version: 1
-- The setup database: which setup files the main window makes sure of (module 16)
-- and which company templates company creation copies (module 12).
CREATE TABLE Files (
    FileId   INTEGER NOT NULL UNIQUE,
    MdlId    SMALLINT,
    FileType VARCHAR(10) COLLATE NOCASE,
    Ext1     VARCHAR(10) COLLATE NOCASE,
    FrFile   VARCHAR(255) COLLATE NOCASE,
    ToFile   VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX Files_Mdl ON Files (MdlId, FileType);

-- The installation databases are created by the program itself, so their rows copy nothing.
INSERT INTO Files (FileId, MdlId, FileType, Ext1, FrFile, ToFile) VALUES
    (1, 16, '1', '0', 'ZQSYSDB.MDB', 'ZQSYSDB.MDB'),
    (2, 16, '1', '0', 'ZQDATSet1.mdb', 'ZQDATSet1.mdb'),
    (3, 16, '1', '0', 'DataWork.mdb', 'DataWork.mdb'),
    (4, 16, '1', '0', 'Settings.mdb', 'Settings.mdb'),
    (11, 12, '1', '0', 'ZQDATM1.MDB', ''),
    (12, 12, '1', '0', 'ZQDATF.MDB', ''),
    (13, 12, '1', '0', 'ZQDATFR.MDB', ''),
    (14, 12, '1', '0', 'ZQDATS.MDB', ''),
    (15, 12, '1', '0', 'ZQDATSEC.MDB', ''),
    (16, 12, '1', '0', 'ZQDATP.MDB', ''),
    (17, 12, '1', '0', 'ZQDATAT.MDB', '');

-- Program settings that must not live in the code.
CREATE TABLE ProgramSettings (
    Name  VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Value TEXT
);
INSERT INTO ProgramSettings (Name, Value) VALUES ('DbPassword', 'kq5847zmw');
