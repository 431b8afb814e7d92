-- version: 4
-- Company template: copied to each new company's files; holds no user data.

-- The company's users. UserPass is a salted hash, never the password itself.
CREATE TABLE UserMst (
    UserId      INTEGER NOT NULL UNIQUE,
    UserCode    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    NewId       SMALLINT DEFAULT 0,
    UserName    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    UserSName   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    UserWinName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    UserPass    VARCHAR(255) DEFAULT ''
);
CREATE INDEX UserMst_Company ON UserMst (NewId, UserName);

-- The menu items granted to a user, by section.
CREATE TABLE UserRights (
    UserRightsId INTEGER NOT NULL UNIQUE,
    NewId        SMALLINT DEFAULT 0,
    UserId       SMALLINT DEFAULT 0,
    SecCd        VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MdlName      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MenuName     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Rights       VARCHAR(1) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX UserRights_User ON UserRights (NewId, UserId, SecCd);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);
