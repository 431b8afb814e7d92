-- version: 1
-- The installation database: the companies, their financial years and the
-- super user's password.
CREATE TABLE NewMst (
    NewId     SMALLINT NOT NULL PRIMARY KEY,
    NewName   VARCHAR(100) COLLATE NOCASE,
    NewSName  VARCHAR(50) COLLATE NOCASE,
    NewAdd1   VARCHAR(100) COLLATE NOCASE,
    NewAdd2   VARCHAR(100) COLLATE NOCASE,
    NewCity   VARCHAR(50) COLLATE NOCASE,
    NewZip    VARCHAR(20) COLLATE NOCASE,
    NewState  VARCHAR(50) COLLATE NOCASE,
    NewPhone  VARCHAR(50) COLLATE NOCASE,
    NewFax    VARCHAR(50) COLLATE NOCASE,
    NewEmail  VARCHAR(100) COLLATE NOCASE,
    NewURL    VARCHAR(100) COLLATE NOCASE,
    NewCoType VARCHAR(50) COLLATE NOCASE,
    NewBType  VARCHAR(50) COLLATE NOCASE,
    NewROAdd1 VARCHAR(100) COLLATE NOCASE,
    NewROAdd2 VARCHAR(100) COLLATE NOCASE,
    NewROCity VARCHAR(50) COLLATE NOCASE,
    NewROZip  VARCHAR(20) COLLATE NOCASE,
    ECCNo     VARCHAR(50) COLLATE NOCASE,
    ExRegNo   VARCHAR(50) COLLATE NOCASE,
    ExRange   VARCHAR(100) COLLATE NOCASE,
    ExDiv     VARCHAR(100) COLLATE NOCASE,
    ExComm    VARCHAR(100) COLLATE NOCASE,
    CSTNo     VARCHAR(50) COLLATE NOCASE,
    SSTNo     VARCHAR(50) COLLATE NOCASE,
    NewRes1   VARCHAR(255) COLLATE NOCASE,
    NewRes2   VARCHAR(255) COLLATE NOCASE,
    -- The company's edit/delete password as a salted hash; the first fifteen
    -- characters of NewRes2, where it once lived, stay blank.
    EdtDelPass VARCHAR(255)
);
CREATE INDEX NewMst_Name ON NewMst (NewName);

CREATE TABLE OldMst (
    OldId   SMALLINT NOT NULL PRIMARY KEY,
    NewId   SMALLINT NOT NULL,
    OldFrDt DATE,
    OldToDt DATE,
    DbName  VARCHAR(50) COLLATE NOCASE,
    OldRes1 VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX OldMst_Company ON OldMst (NewId, OldFrDt);

-- One row for the installation. The super user's password is kept as a salted
-- hash; an installation starts with none.
CREATE TABLE ZQCompSettings (
    UsPass VARCHAR(255)
);
INSERT INTO ZQCompSettings (UsPass) VALUES ('');

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);
