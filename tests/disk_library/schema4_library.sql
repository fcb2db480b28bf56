-- A disk library of schema 4 as Quillmark 0.9.0 wrote it, dumped by `sqlite3 .dump`: two
-- runs of `quillmark-label --record` on one FAT image made by mkfs.fat and mcopy (ALPHA.TXT,
-- BETA.TXT, DOCS\NOTES.TXT), the first with two file comments and a disk comment line, the
-- second with one file comment of its own; each printed to a file.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE disk (
  id INTEGER PRIMARY KEY,
  volume TEXT NOT NULL,
  serial INTEGER,
  fingerprint TEXT NOT NULL
);
INSERT INTO disk VALUES(1,'OLDDISK',305441741,'e8fccd0d07d225ba');
CREATE TABLE disk_read (
  id INTEGER PRIMARY KEY,
  disk_id INTEGER NOT NULL REFERENCES disk (id) ON DELETE CASCADE,
  read_at TEXT NOT NULL,
  drive TEXT NOT NULL,
  target TEXT NOT NULL,
  volume TEXT NOT NULL,
  read_date TEXT NOT NULL,
  serial INTEGER,
  total_bytes INTEGER NOT NULL,
  free_bytes INTEGER NOT NULL,
  files_read INTEGER NOT NULL
);
INSERT INTO disk_read VALUES(1,1,'2026-12-21T08:08:09Z','A','old.img','OLDDISK','12/21/2026',305441741,1457664,1455616,5);
INSERT INTO disk_read VALUES(2,1,'2026-12-21T08:08:09Z','A','old.img','OLDDISK','12/21/2026',305441741,1457664,1455616,5);
CREATE TABLE entry (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  row_number INTEGER NOT NULL,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  date INTEGER,
  time INTEGER NOT NULL,
  attributes INTEGER NOT NULL,
  comment TEXT NOT NULL DEFAULT '', directory TEXT NOT NULL DEFAULT '',
  UNIQUE (read_id, row_number)
);
INSERT INTO entry VALUES(1,1,1,'ALPHA.TXT   ',2,6753,20960,32,'alpha on the first read','');
INSERT INTO entry VALUES(2,1,2,'BETA.TXT    ',2,6753,20960,32,'','');
INSERT INTO entry VALUES(3,1,3,'DOCS        ',0,NULL,20480,16,'','');
INSERT INTO entry VALUES(4,1,4,'NOTES.TXT   ',2,6753,20960,32,'notes on the first read','DOCS');
INSERT INTO entry VALUES(5,1,5,'OLDDISK     ',0,NULL,19290,8,'','');
INSERT INTO entry VALUES(6,2,1,'ALPHA.TXT   ',2,6753,20960,32,'','');
INSERT INTO entry VALUES(7,2,2,'BETA.TXT    ',2,6753,20960,32,'beta on the second read','');
INSERT INTO entry VALUES(8,2,3,'DOCS        ',0,NULL,20480,16,'','');
INSERT INTO entry VALUES(9,2,4,'NOTES.TXT   ',2,6753,20960,32,'','DOCS');
INSERT INTO entry VALUES(10,2,5,'OLDDISK     ',0,NULL,19290,8,'','');
CREATE TABLE disk_comment (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  line INTEGER NOT NULL,
  text TEXT NOT NULL,
  UNIQUE (read_id, line)
);
INSERT INTO disk_comment VALUES(1,1,1,'disk line of the first read');
INSERT INTO disk_comment VALUES(2,1,2,'');
INSERT INTO disk_comment VALUES(3,1,3,'');
INSERT INTO disk_comment VALUES(4,1,4,'');
INSERT INTO disk_comment VALUES(5,1,5,'');
INSERT INTO disk_comment VALUES(6,2,1,'');
INSERT INTO disk_comment VALUES(7,2,2,'');
INSERT INTO disk_comment VALUES(8,2,3,'');
INSERT INTO disk_comment VALUES(9,2,4,'');
INSERT INTO disk_comment VALUES(10,2,5,'');
CREATE TABLE print_job (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  printed_at TEXT NOT NULL,
  config_name TEXT NOT NULL,
  stock INTEGER NOT NULL,
  format INTEGER NOT NULL,
  copies INTEGER NOT NULL,
  port_target TEXT NOT NULL
);
INSERT INTO print_job VALUES(1,1,'2026-12-21T08:08:09Z','Q.CFG',1,1,1,'first.prn');
INSERT INTO print_job VALUES(2,2,'2026-12-21T08:08:09Z','Q.CFG',1,1,1,'second.prn');
CREATE TABLE print_excluded (
  print_id INTEGER NOT NULL REFERENCES print_job (id) ON DELETE CASCADE,
  row_number INTEGER NOT NULL,
  PRIMARY KEY (print_id, row_number)
);
PRAGMA writable_schema=ON;
INSERT INTO sqlite_schema(type,name,tbl_name,rootpage,sql)VALUES('table','entry_text','entry_text',0,'CREATE VIRTUAL TABLE entry_text USING fts5 (name, comment, content = ''entry'', content_rowid = ''id'')');
CREATE TABLE IF NOT EXISTS 'entry_text_data'(id INTEGER PRIMARY KEY, block BLOB);
INSERT INTO entry_text_data VALUES(1,X'0a100f');
INSERT INTO entry_text_data VALUES(10,X'000000000105050005010101020101030101040101050101');
INSERT INTO entry_text_data VALUES(137438953473,X'000000440630616c7068610102020104626574610202020104646f637303020201056e6f74657304020201076f6c646469736b0502020103747874010203010203020203040a09090a0c');
INSERT INTO entry_text_data VALUES(274877906945,X'000000420630616c70686101090201010201056669727374010601010501026f6e010601010301047265616401060101060103746865010601010402027874010303040d0c090b0a');
INSERT INTO entry_text_data VALUES(412316860417,X'0000004206306669727374040601010501056e6f74657304090201010201026f6e040601010301047265616404060101060103746865040601010402027874040303040c0d090b0a');
INSERT INTO entry_text_data VALUES(549755813889,X'000000440630616c7068610602020104626574610702020104646f637308020201056e6f74657309020201076f6c646469736b0a02020103747874060203010203020203040a09090a0c');
INSERT INTO entry_text_data VALUES(687194767361,X'0000004205306265746107090201010201026f6e0706010103010472656164070601010601067365636f6e6407060101050103746865070601010402027874070303040c090b0d0a');
CREATE TABLE IF NOT EXISTS 'entry_text_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID;
INSERT INTO entry_text_idx VALUES(1,X'',2);
INSERT INTO entry_text_idx VALUES(2,X'',2);
INSERT INTO entry_text_idx VALUES(3,X'',2);
INSERT INTO entry_text_idx VALUES(4,X'',2);
INSERT INTO entry_text_idx VALUES(5,X'',2);
CREATE TABLE IF NOT EXISTS 'entry_text_docsize'(id INTEGER PRIMARY KEY, sz BLOB);
INSERT INTO entry_text_docsize VALUES(1,X'0205');
INSERT INTO entry_text_docsize VALUES(2,X'0200');
INSERT INTO entry_text_docsize VALUES(3,X'0100');
INSERT INTO entry_text_docsize VALUES(4,X'0205');
INSERT INTO entry_text_docsize VALUES(5,X'0100');
INSERT INTO entry_text_docsize VALUES(6,X'0200');
INSERT INTO entry_text_docsize VALUES(7,X'0205');
INSERT INTO entry_text_docsize VALUES(8,X'0100');
INSERT INTO entry_text_docsize VALUES(9,X'0200');
INSERT INTO entry_text_docsize VALUES(10,X'0100');
CREATE TABLE IF NOT EXISTS 'entry_text_config'(k PRIMARY KEY, v) WITHOUT ROWID;
INSERT INTO entry_text_config VALUES('version',4);
INSERT INTO sqlite_schema(type,name,tbl_name,rootpage,sql)VALUES('table','comment_text','comment_text',0,'CREATE VIRTUAL TABLE comment_text USING fts5 (text, content = ''disk_comment'', content_rowid = ''id'')');
CREATE TABLE IF NOT EXISTS 'comment_text_data'(id INTEGER PRIMARY KEY, block BLOB);
INSERT INTO comment_text_data VALUES(1,X'0a06');
INSERT INTO comment_text_data VALUES(10,X'000000000101010001010101');
INSERT INTO comment_text_data VALUES(137438953473,X'0000003805306469736b0102020105666972737401020601046c696e6501020301026f66010204010472656164010207010374686501020504090a090709');
CREATE TABLE IF NOT EXISTS 'comment_text_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID;
INSERT INTO comment_text_idx VALUES(1,X'',2);
CREATE TABLE IF NOT EXISTS 'comment_text_docsize'(id INTEGER PRIMARY KEY, sz BLOB);
INSERT INTO comment_text_docsize VALUES(1,X'06');
INSERT INTO comment_text_docsize VALUES(2,X'00');
INSERT INTO comment_text_docsize VALUES(3,X'00');
INSERT INTO comment_text_docsize VALUES(4,X'00');
INSERT INTO comment_text_docsize VALUES(5,X'00');
INSERT INTO comment_text_docsize VALUES(6,X'00');
INSERT INTO comment_text_docsize VALUES(7,X'00');
INSERT INTO comment_text_docsize VALUES(8,X'00');
INSERT INTO comment_text_docsize VALUES(9,X'00');
INSERT INTO comment_text_docsize VALUES(10,X'00');
CREATE TABLE IF NOT EXISTS 'comment_text_config'(k PRIMARY KEY, v) WITHOUT ROWID;
INSERT INTO comment_text_config VALUES('version',4);
CREATE TABLE print_fault (
  id INTEGER PRIMARY KEY,
  noted_at TEXT NOT NULL,
  port_target TEXT NOT NULL,
  job TEXT NOT NULL,
  ended TEXT NOT NULL
);
CREATE INDEX disk_by_serial ON disk (serial, volume);
CREATE INDEX disk_by_fingerprint ON disk (fingerprint);
CREATE INDEX disk_read_by_disk ON disk_read (disk_id);
CREATE TRIGGER entry_text_delete AFTER DELETE ON entry BEGIN
  INSERT INTO entry_text (entry_text, rowid, name, comment)
    VALUES ('delete', old.id, old.name, old.comment);
END;
CREATE TRIGGER entry_text_update AFTER UPDATE ON entry BEGIN
  INSERT INTO entry_text (entry_text, rowid, name, comment)
    VALUES ('delete', old.id, old.name, old.comment);
  INSERT INTO entry_text (rowid, name, comment) VALUES (new.id, new.name, new.comment);
END;
CREATE TRIGGER comment_text_delete AFTER DELETE ON disk_comment BEGIN
  INSERT INTO comment_text (comment_text, rowid, text) VALUES ('delete', old.id, old.text);
END;
CREATE TRIGGER comment_text_update AFTER UPDATE ON disk_comment BEGIN
  INSERT INTO comment_text (comment_text, rowid, text) VALUES ('delete', old.id, old.text);
  INSERT INTO comment_text (rowid, text) VALUES (new.id, new.text);
END;
PRAGMA writable_schema=OFF;
COMMIT;
PRAGMA user_version = 4;
