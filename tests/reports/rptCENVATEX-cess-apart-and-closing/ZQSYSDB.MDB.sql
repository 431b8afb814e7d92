-- The company's heading and its excise registration.
INSERT INTO NewMst (NewId, NewName, NewAdd1, NewAdd2, NewCity, NewZip, NewPhone, ExComm, ExDiv, ExRange, ECCNo) VALUES
    (1, 'Shree Metals', '12, Industrial Estate', 'Bhosari', 'Pune', '411026', '020-2712345', 'Pune-III',
     'Division II', 'Range 4', 'AAACS1234XEM001');
