-- version: 3
-- Company template: copied to each new company's files; holds no user data.

-- The company's users. UserPass is a salted hash, never the password itself.
CREATE TABLE UserMst (
    UserId      INTEGER NOT NULL UNIQUE,
    UserCode    VARCHAR(50) COLLATE NOCASE,
    NewId       SMALLINT,
    UserName    VARCHAR(50) COLLATE NOCASE,
    UserSName   VARCHAR(50) COLLATE NOCASE,
    UserWinName VARCHAR(50) COLLATE NOCASE,
    UserPass    VARCHAR(255)
);
CREATE INDEX UserMst_Company ON UserMst (NewId, UserName);

-- The menu items granted to a user, by section.
CREATE TABLE UserRights (
    UserRightsId INTEGER NOT NULL UNIQUE,
    NewId        SMALLINT,
    UserId       SMALLINT,
    SecCd        VARCHAR(50) COLLATE NOCASE,
    MdlName      VARCHAR(50) COLLATE NOCASE,
    MenuName     VARCHAR(50) COLLATE NOCASE,
    Rights       VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX UserRights_User ON UserRights (NewId, UserId, SecCd);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);
