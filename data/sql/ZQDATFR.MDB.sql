-- version: 3
-- Company template: copied to each new company's files; holds no user data.

-- The top and bottom margins, in blank lines, of each document kind's text print.
CREATE TABLE Frmt1 (
    FrmtId    INTEGER NOT NULL UNIQUE,
    DocId     SMALLINT DEFAULT 0,
    FrmtName  VARCHAR(10) COLLATE NOCASE DEFAULT '',
    TopMargin SMALLINT DEFAULT 0,
    BotMargin SMALLINT DEFAULT 0
);
CREATE INDEX Frmt1_Doc ON Frmt1 (DocId);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);
