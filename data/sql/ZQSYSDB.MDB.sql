-- version: 3
-- The installation database: the companies, their financial years and the
-- super user's password.
CREATE TABLE NewMst (
    NewId     SMALLINT NOT NULL PRIMARY KEY,
    NewName   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewSName  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewAdd1   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewAdd2   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewCity   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewZip    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    NewState  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewPhone  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewFax    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewEmail  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewURL    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewCoType VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewBType  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewROAdd1 VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewROAdd2 VARCHAR(100) COLLATE NOCASE DEFAULT '',
    NewROCity VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewROZip  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ECCNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ExRegNo   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ExRange   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ExDiv     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ExComm    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    CSTNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    SSTNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewRes1   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    NewRes2   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    -- The company's edit/delete password as a salted hash; the first fifteen
    -- characters of NewRes2, where it once lived, stay blank.
    EdtDelPass VARCHAR(255) DEFAULT ''
);
CREATE INDEX NewMst_Name ON NewMst (NewName);

CREATE TABLE OldMst (
    OldId   SMALLINT NOT NULL PRIMARY KEY,
    NewId   SMALLINT NOT NULL,
    OldFrDt DATE,
    OldToDt DATE,
    DbName  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    OldRes1 VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX OldMst_Company ON OldMst (NewId, OldFrDt);

-- One row for the installation. The super user's password is kept as a salted
-- hash; an installation starts with none.
CREATE TABLE ZQCompSettings (
    UsPass VARCHAR(255) DEFAULT ''
);
INSERT INTO ZQCompSettings (UsPass) VALUES ('');

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);
